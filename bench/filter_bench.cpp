// Quick filter benchmark: folds 100,000 generated rows once (as the item list
// does when a query first needs them), then re-filters all of them for each keystroke of a few
// typed queries, first with the matcher alone, then through the item list's
// filter model in a shown list (offscreen), and prints the time per keystroke.
// Usage: filter_bench [ROWS]        (default 100000)

#include "folders/FoldedRow.h"
#include "folders/MessageQuery.h"
#include "views/MessageFilterModel.h"
#include "views/MessageListView.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Rows like a real folder's: names, subjects of a few words (some accented or
// not Latin), one message in five with attachments.
std::vector<ListRow> makeRows(size_t count)
{
    const std::u16string people[] = {u"Alice Martin", u"Bob Öztürk", u"Chloé Dubois", u"Dmitri Иванов",
                                      u"Eve Nakamura", u"Frank Weiß", u"Grace O'Neil", u"Håkon Berg"};
    const std::u16string words[] = {u"annual", u"report",  u"budget", u"meeting", u"Résumé", u"invoice",
                                    u"lunch",  u"project", u"review", u"Überblick", u"draft", u"notes",
                                    u"contract", u"travel", u"plans", u"quarterly"};
    std::vector<ListRow> rows(count);
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (size_t i = 0; i < count; ++i) {
        ListRow& row = rows[i];
        const std::u16string& from = people[next() % 8];
        row.from = from + u" <" + from.substr(0, from.find(u' ')) + u"@example.org>";
        row.to = people[next() % 8] + u" <team@example.com>";
        for (int w = 0, n = 3 + next() % 6; w < n; ++w)
            row.subject += (w ? u" " : u"") + words[next() % 16];
        if (i % 5 == 0)
            row.attachments = words[next() % 16] + u".pdf <;> scan" + std::u16string(1, u'0' + i % 10) + u".png";
        const std::string name = std::to_string(1000000 + i) + ".eml";
        row.filePath = u"/home/user/mail/Inbox/" + std::u16string(name.begin(), name.end());
        row.dateText = u"Mon, 1 Jan 2024 10:00:00";
    }
    return rows;
}

const std::u16string kTyped[] = {u"\"annual report\"", u"from:chloe resume", u"zzz", u"uberblick attachment:pdf"};

// Times each keystroke of each typed query; `filterBy` filters for one text and
// returns the number of rows that pass. Returns the slowest keystroke.
template <typename Filter>
double typeQueries(const char* what, Filter filterBy)
{
    double worst = 0;
    std::printf("%s\n", what);
    for (const std::u16string& query : kTyped) {
        double slowest = 0;
        double total = 0;
        size_t matches = 0;
        for (size_t length = 1; length <= query.size(); ++length) {
            const auto start = Clock::now();
            matches = filterBy(query.substr(0, length));
            const double ms = millisecondsSince(start);
            slowest = std::max(slowest, ms);
            total += ms;
        }
        worst = std::max(worst, slowest);
        const std::string shown(query.begin(), query.end());
        std::printf("  typing %-28s %2zu keystrokes, mean %.1f ms, slowest %.1f ms, %zu rows match at the end\n",
                    shown.c_str(), query.size(), total / query.size(), slowest, matches);
        filterBy(std::u16string());
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const std::vector<ListRow> rows = makeRows(count);

    auto start = Clock::now();
    std::vector<FoldedRow> folded;
    folded.reserve(rows.size());
    for (const ListRow& row : rows)
        folded.emplace_back(row);
    const double foldMs = millisecondsSince(start);
    std::printf("rows: %zu\n", rows.size());
    std::printf("folding all rows once: %.1f ms (%.2f us per row)\n", foldMs, foldMs * 1000 / rows.size());

    const double matcherWorst = typeQueries("matcher alone:", [&](const std::u16string& text) {
        const MessageQuery query = MessageQuery::parse(text);
        return static_cast<size_t>(
            std::count_if(folded.begin(), folded.end(), [&](const FoldedRow& row) { return query.matches(row); }));
    });

    MessageListView list;
    list.resize(1000, 700);
    list.show();
    start = Clock::now();
    for (const ListRow& row : rows)
        list.appendRow(row);
    QApplication::processEvents();
    std::printf("adding the rows to the shown list: %.1f ms\n", millisecondsSince(start));
    // The list folds its rows when a query first needs them; later keystrokes find them folded.
    start = Clock::now();
    list.filter()->setQuery(QStringLiteral("a"));
    list.repaint();
    std::printf("first query in the shown list (folds every row once): %.1f ms\n", millisecondsSince(start));
    list.filter()->setQuery(QString());
    const double listWorst = typeQueries("filter model in the shown list (filter, then repaint):", [&](const std::u16string& text) {
        list.filter()->setQuery(QString::fromStdU16String(text));
        list.repaint();
        return static_cast<size_t>(list.numberOfRows());
    });
    std::printf("slowest keystroke over %zu rows: matcher %.1f ms, list %.1f ms (goal: under 30 ms)\n", rows.size(),
                matcherWorst, listWorst);
    return 0;
}
