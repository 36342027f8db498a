/*
 * Finds the known word nearest to a mistyped one and phrases it as a hint. ClosestWord lowercases
 * the typed text, measures it against each known word with an optimal string alignment distance,
 * and keeps the closest word within two edits; DidYouMean wraps that word in a translatable
 * suffix, or gives an empty text when none qualifies.
 */
#include "cli_suggest.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

struct CliSuggest
{
    Q_DECLARE_TR_FUNCTIONS(CliSuggest)
};

// fewest starts one above this, so a word is offered only at two edits or fewer.
constexpr int kMostEdits = 2;

// Optimal string alignment: insertions, deletions, substitutions and swaps of neighbours.
int editDistance(const QString &a, const QString &b)
{
    const qsizetype rows = a.size() + 1;
    const qsizetype columns = b.size() + 1;
    // A (size of a + 1) by (size of b + 1) table stored row by row; cell (i, j) holds the distance
    // between the first i letters of a and the first j letters of b.
    std::vector<int> d(std::size_t(rows * columns));
    const auto at = [&d, columns](qsizetype i, qsizetype j) -> int & {
        return d[std::size_t(i * columns + j)];
    };
    for (qsizetype i = 0; i < rows; ++i)
        at(i, 0) = int(i);
    for (qsizetype j = 0; j < columns; ++j)
        at(0, j) = int(j);
    for (qsizetype i = 1; i < rows; ++i) {
        for (qsizetype j = 1; j < columns; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // Two swapped neighbours cost one edit, taken from two rows and columns back: "ab"
            // against "ba" gives 1, not the 2 of two substitutions.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(rows - 1, columns - 1);
}

} // namespace

QString ClosestWord(const QString &typed, const QStringList &known)
{
    QString closest;
    int fewest = kMostEdits + 1;
    for (const QString &word : known) {
        // Only the typed text is lowercased; the known words are compared exactly as given.
        const int edits = editDistance(typed.toLower(), word);
        // A word of one or two letters is not guessed from a whole other word.
        if (edits < fewest && edits < word.size()) {
            fewest = edits;
            closest = word;
        }
    }
    return closest;
}

QString DidYouMean(const QString &typed, const QStringList &known)
{
    const QString closest = ClosestWord(typed, known);
    return closest.isEmpty() ? QString() : CliSuggest::tr(" (did you mean \"%1\"?)").arg(closest);
}
