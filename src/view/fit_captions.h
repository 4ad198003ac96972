// Captions shown whole. The windows are laid out at fixed places for an 8-point font; a font
// whose letters run wider (or a caption in another language) would be cut at a control's right
// edge. FitCaptions widens each control its caption does not fit, just as far as the caption
// needs, and makes room for it.
#pragma once

class QWidget;

namespace kurpalotti {

// How wide `control` must be for its caption to show whole: a label's text, a check box's or
// radio button's box and text, a push button's text inside its frame, a frame's title, a list's
// longest entry. 0 for a control with no caption.
int CaptionWidth(const QWidget* control);

// Widens every control inside `window` whose caption does not fit, keeping its left and top.
// What stands to its right in the same row moves along by as much; frames grow to hold what
// they hold, keeping their right margin; a frame or a row of buttons that reached the window's
// right margin still does; and the window grows only as far as its contents now need.
void FitCaptions(QWidget* window);

}  // namespace kurpalotti
