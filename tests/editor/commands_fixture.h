// The editor's dialog with its commands driven as a person drives them: the Open and Save
// buttons clicked, paths typed into the file chooser, message boxes answered.
#pragma once

#include <string>

#include "editor_fixture.h"
#include "person.h"
#include "resource_ids.h"

namespace editor_test {

// A scene of the shared models, or of the assimp models when `assimp`.
std::string shared_model(const std::string& name);
std::string assimp_model(const std::string& name);

class commands_window : public editor_window {
  protected:
    // The dialog starts in the program's folder, where its shaders are.
    void SetUp() override;
    void TearDown() override;
    // Clicks a control's middle with xdotool and runs the loop until `done` holds.
    bool click_until(int id, const std::function<bool()>& done, double seconds = 60);
    void click(int id);
    // Open clicked, the path typed into the chooser and Enter: whether the chooser came.
    bool open_by_hand(const std::string& path);
    // Save clicked, filter `index` (1-based) chosen and the path typed: whether it came.
    bool save_by_hand(const std::string& path, int index);
    // The face counter's two numbers.
    void face_count(int& now, int& all) const;
    std::string quality_text() const { return text_of(item(IDC_QUALITY)); }
};

// A fresh, empty folder under the tests' output folder.
std::string fresh_folder(const std::string& name);

} // namespace editor_test
