// The program's entry, as the platform's start-up code calls WinMain.
#include "dialog_proc.h"

bool trimview_resources_bound();

int main() {
    trimview_resources_bound();
    static char no_arguments[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, no_arguments, SW_SHOWDEFAULT);
}
