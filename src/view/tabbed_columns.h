// Text in columns. The score box's text parts a line's fields with TABs and ends each line with
// CR LF, which lines up only while every name is shorter than a tab stop. Shown through
// TabbedColumns, each field is a plain-text label in a grid, so a column lines up whatever the
// length of the names in it.
#pragma once

class QString;
class QWidget;

namespace kurpalotti {

// The grid of `text`'s fields (a run of TABs parts two fields; an empty line stays an empty
// row), each field no wider than `widest` pixels: a longer one is cut with "…" and shown whole in
// its tooltip. nullptr when the text holds no TAB, to be shown as it is.
QWidget* TabbedColumns(const QString& text, int widest, QWidget* parent);

}  // namespace kurpalotti
