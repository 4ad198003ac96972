/*
 * Splits the text into lines and fields and puts one label per field into a grid, whose layout
 * makes each column as wide as its widest label.
 */
#include "view/tabbed_columns.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace kurpalotti {

QWidget* TabbedColumns(const QString& text, int widest, QWidget* parent) {
    if (!text.contains(u'\t')) return nullptr;
    auto* columns = new QWidget(parent);
    auto* grid = new QGridLayout(columns);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columns->fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
    grid->setVerticalSpacing(0);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // "A\tB\r\n" splits into "A\tB" and ""; kept, that empty tail would add a blank row.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();  // the last line's end
    static const QRegularExpression kTabs(QStringLiteral("\t+"));
    const QFontMetrics metrics = columns->fontMetrics();
    for (int row = 0; row < lines.size(); ++row) {
        if (lines[row].isEmpty()) {
            // A row without labels would otherwise collapse to no height.
            grid->setRowMinimumHeight(row, metrics.height());
            continue;
        }
        // A leading TAB yields an empty first field, so the text after it still lands in column 1.
        const QStringList fields = lines[row].split(kTabs);
        for (int column = 0; column < fields.size(); ++column) {
            const QString& field = fields[column];
            auto* label = new QLabel(columns);
            label->setTextFormat(Qt::PlainText);  // a name is never markup
            label->setText(metrics.elidedText(field, Qt::ElideRight, widest));
            label->setAccessibleName(field);
            if (label->text() != field) label->setToolTip(field);
            grid->addWidget(label, row, column, Qt::AlignLeft);
        }
    }
    // With fields in columns 0 and 1 this stretches the empty column 2, which takes the spare
    // width and keeps the fields together at the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    return columns;
}

}  // namespace kurpalotti
