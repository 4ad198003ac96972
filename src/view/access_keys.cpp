/*
 * Two passes over the captions choose at most one key position for each, sharing one set of taken
 * characters, and a third builds the marked copies from those positions.
 */
#include "view/access_keys.h"

#include <QSet>
#include <vector>

namespace kurpalotti {

QStringList WithAccessKeys(const QStringList& captions) {
    QSet<QChar> taken;
    // Stays -1 for a caption without a key; no position equals it, so the last loop adds no mark
    // there.
    std::vector<int> chosen(static_cast<std::size_t>(captions.size()), -1);
    const auto take = [&](qsizetype caption, qsizetype at) {
        taken.insert(captions[caption][at].toCaseFolded());
        chosen[static_cast<std::size_t>(caption)] = static_cast<int>(at);
    };
    const auto free = [&](QChar c) { return c.isLetterOrNumber() && !taken.contains(c.toCaseFolded()); };
    // The start of a word reads best as a key.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QString& text = captions[i];
        for (qsizetype at = 0; at < text.size(); ++at) {
            const bool wordStart = at == 0 || !text[at - 1].isLetterOrNumber();
            if (wordStart && free(text[at])) {
                take(i, at);
                break;
            }
        }
    }
    // Then any letter or digit for the captions whose words' starts were all taken.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // Runs only after every caption has tried its word starts: with "Open" and "Options", the
        // first takes O and the second gets p here, "O&ptions".
        if (chosen[static_cast<std::size_t>(i)] >= 0) continue;
        const QString& text = captions[i];
        for (qsizetype at = 0; at < text.size(); ++at)
            if (free(text[at])) {
                take(i, at);
                break;
            }
    }
    QStringList marked;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QString& text = captions[i];
        QString out;
        for (qsizetype at = 0; at < text.size(); ++at) {
            // Positions count in the unmarked text, hence the separate output string: "R&D" with
            // position 0 becomes "&R&&D".
            if (at == chosen[static_cast<std::size_t>(i)]) out += QLatin1Char('&');
            out += text[at];
            if (text[at] == QLatin1Char('&')) out += QLatin1Char('&');
        }
        marked << out;
    }
    return marked;
}

}  // namespace kurpalotti
