// Owner-drawn buttons: frame, face, picture and caption, drawn anew each time with brushes,
// device contexts and bitmaps that are made for the drawing and deleted before it returns.
#include "owner_buttons.h"

#include "editor_globals.h"
#include "resource_ids.h"

namespace {

// The play button's picture follows is_playing at the moment of drawing, so a change of state
// shows at the next redraw. 0 stands for a button without a picture.
int picture_of(UINT id) {
    switch (id) {
    case IDC_OPEN_MESH:
        return IDB_OPEN_MESH;
    case IDC_SAVE_MESH:
        return IDB_SAVE_MESH;
    case IDC_WIRE_FRAME:
        return IDB_WIRE_FRAME;
    case IDC_FLAT_MODE:
        return IDB_FLAT_MODE;
    case IDC_FLAT_LINE:
        return IDB_FLAT_LINE;
    case IDC_SMOOTH_MODE:
        return IDB_SMOOTH_MODE;
    case IDC_PLAY:
        return is_playing ? IDB_PAUSE : IDB_PLAY;
    default:
        return 0;
    }
}

void frame_with(HDC dc, const RECT* rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, rect, brush);
    DeleteObject(brush);
}

void fill_with(HDC dc, const RECT* rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

} // namespace

// Paints from back to front: focus border, face, picture, caption. A button without a caption is
// finished after the picture.
BOOL draw_owner_button(HWND dialog, const DRAWITEMSTRUCT* item) {
    RECT rect = item->rcItem;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    HDC dc = item->hDC;

    SetBkMode(dc, TRANSPARENT);
    if (focused) {
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The face is drawn inside the black border, which it would otherwise paint over. The
        // caption and picture use rcItem itself, so focus does not shift them.
        InflateRect(&rect, -1, -1);
    }
    fill_with(dc, &rect, GetSysColor(COLOR_BTNFACE));
    if (pressed)
        frame_with(dc, &rect, GetSysColor(COLOR_BTNSHADOW)); // flat and sunken
    else
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);

    char caption[100] = "";
    GetWindowTextA(GetDlgItem(dialog, static_cast<int>(item->CtlID)), caption, sizeof caption);
    RECT caption_area = item->rcItem;
    // The caption gets the lower half less 6 pixels: a button 60 high, from 0, has its caption
    // area from 36 to 60.
    caption_area.top = caption_area.top + 6 + (caption_area.bottom - caption_area.top) / 2;

    // Comes before the text colours are set, because drawing the picture changes the text and
    // background colours of dc and does not restore them.
    draw_button_bitmap(item, pressed ? 1 : 0);
    if (caption[0] == '\0') return TRUE;

    if (pressed) OffsetRect(&caption_area, 1, 1);
    RECT text = caption_area;
    // DT_CALCRECT draws nothing; it fits the rectangle to the wrapped text. The shift below then
    // centres it: text 50 wide in an area 80 wide moves 15 to the right.
    DrawTextA(dc, caption, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    OffsetRect(&text, ((caption_area.right - caption_area.left) - (text.right - text.left)) / 2,
               ((caption_area.bottom - caption_area.top) - (text.bottom - text.top)) / 2);
    SetBkMode(dc, TRANSPARENT);
    if (disabled) {
        // The highlight copy goes one pixel right and down, and the shadow copy is drawn over it
        // at the true place. Reversed, the highlight would cover the shadow.
        OffsetRect(&text, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, caption, -1, &text, DT_WORDBREAK | DT_CENTER);
        OffsetRect(&text, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW)); // engraved
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    }
    DrawTextA(dc, caption, -1, &text, DT_WORDBREAK | DT_CENTER);
    return TRUE;
}

int draw_button_bitmap(const DRAWITEMSTRUCT* item, int pressed) {
    // The tool-bar pictures at half size in the upper three quarters; the play picture whole.
    const RECT& r = item->rcItem;
    int divisor = 1;
    int area_bottom = r.bottom;
    if (item->CtlID != static_cast<UINT>(IDC_PLAY)) {
        divisor = 2;
        // With a button 60 high, from 0, the picture is centred in the top 45 pixels, clear of
        // most of the caption area.
        area_bottom = r.bottom - (r.bottom - r.top) / 4;
    }
    int picture = picture_of(item->CtlID);
    if (picture == 0) return 0;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(instance_handle, MAKEINTRESOURCEA(picture), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
    if (!bitmap) return 0;

    HDC memory = CreateCompatibleDC(item->hDC);
    SelectObject(memory, bitmap);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    int width = info.bmWidth / divisor, height = info.bmHeight / divisor;
    int p = pressed ? 1 : 0;
    // r.left and r.top are not added, so the item rectangle has to start at 0, 0. A bitmap 64 wide
    // at divisor 2 on a button 80 wide gives x = 24, or 25 when pressed.
    int x = p + (r.right - r.left - width) / 2;
    int y = p + (area_bottom - r.top - height) / 2;
    draw_transparent_bitmap(item->hDC, x, y, width, height, memory, info.bmWidth, info.bmHeight);
    // The device context goes first: the bitmap is still selected into it, and a selected bitmap
    // cannot be deleted.
    DeleteDC(memory);
    DeleteObject(bitmap);
    return 1;
}

void draw_transparent_bitmap(HDC destination, int x, int y, int width, int height, HDC source,
                             int source_width, int source_height) {
    // Made compatible with the destination, not with a new memory context, whose initial one-bit
    // bitmap would make this one monochrome.
    HBITMAP image_bitmap = CreateCompatibleBitmap(destination, width, height);
    HBITMAP mask_bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HDC image = CreateCompatibleDC(destination);
    HDC mask = CreateCompatibleDC(destination);
    HGDIOBJ previous_image = SelectObject(image, image_bitmap);
    HGDIOBJ previous_mask = SelectObject(mask, mask_bitmap);

    if (source_width == width && source_height == height) {
        BitBlt(image, 0, 0, width, height, source, 0, 0, SRCCOPY);
    } else {
        // HALFTONE averages source pixels, so a pixel mixed from white and a colour is no longer
        // pure white and stays opaque.
        SetStretchBltMode(image, HALFTONE);
        StretchBlt(image, 0, 0, width, height, source, 0, 0, source_width, source_height, SRCCOPY);
    }

    // The mask is 1 where the image is white.
    SetBkColor(image, RGB(255, 255, 255));
    // A copy from colour to one bit gives 1 where the source equals its context's background
    // colour and 0 elsewhere, hence the white set just before.
    BitBlt(mask, 0, 0, width, height, image, 0, 0, SRCCOPY);

    // The image goes black where it is transparent.
    SetBkColor(image, RGB(0, 0, 0));
    SetTextColor(image, RGB(255, 255, 255));
    // Going back to colour, 1 takes the background colour and 0 the text colour. ANDing with black
    // clears the white pixels; ANDing with white keeps the others.
    BitBlt(image, 0, 0, width, height, mask, 0, 0, SRCAND);

    // Opaque pixels of the destination go black, then take the image's colours.
    SetBkColor(destination, RGB(255, 255, 255));
    SetTextColor(destination, RGB(0, 0, 0));
    // The colours are now the other way round: white keeps the destination under transparent
    // pixels. The OR after it adds the image, whose transparent pixels are black and change
    // nothing.
    BitBlt(destination, x, y, width, height, mask, 0, 0, SRCAND);
    BitBlt(destination, x, y, width, height, image, 0, 0, SRCPAINT);

    // The old bitmaps go back in so that the two made here are no longer selected and can be
    // deleted.
    SelectObject(image, previous_image);
    SelectObject(mask, previous_mask);
    DeleteDC(image);
    DeleteDC(mask);
    DeleteObject(image_bitmap);
    DeleteObject(mask_bitmap);
}
