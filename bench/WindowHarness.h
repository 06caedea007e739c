#pragma once
// The one harness the list and editor benchmarks run on: a window opened as the user opens it
// (shown, its first rows drawn), and the rounds of opening a document, changing its first line and
// saving it. Each benchmark says which window, which document and what the change is.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTableView>

#include <functional>
#include <memory>

#include "BenchCompany.h"
#include "Harness.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DelimitedExport.h"

namespace bench {

// A list window as the user sees it: shown, its first rows drawn.
template <class List> std::unique_ptr<List> shownList(db::Database& db)
{
    auto list = std::make_unique<List>(db);
    list->show();
    list->grid()->viewport()->grab();
    return list;
}

// Whether the closing of the window is part of the time.
enum class Closing { Timed, Untimed };

// Times opening a `List` round after round; `complete` judges its row count.
template <class List> void measureListOpen(benchmark::State& state, db::Database& db,
                                           const std::function<bool(int rows)>& complete, const char* lacking,
                                           Closing closing = Closing::Timed)
{
    for (auto _ : state) {
        auto list = shownList<List>(db);
        if (!complete(list->query().recordCount())) state.SkipWithError(lacking);
        if (closing == Closing::Untimed) state.PauseTiming();
        list.reset();
        if (closing == Closing::Untimed) state.ResumeTiming();
    }
}

// Times the export of `list`'s rows to a delimited file, as "&Ekport..." writes it, and checks
// untimed that the file holds a heading and `rows` lines; prints rows/s.
template <class List> void measureExport(benchmark::State& state, List& list, const QString& file, qint64 rows)
{
    for (auto _ : state) {
        ui::writeDelimited(file, list.query(), list.settings().exportColumns, QLatin1Char(','));
        state.PauseTiming();
        if (linesInFile(file) != rows + 1) state.SkipWithError("not every row was written");
        state.ResumeTiming();
    }
    perSecond(state, "rows/s", double(rows));
}

// A new editor on the document `id`, `opened` run on it before it is shown (the editor's owner
// deletes it).
template <class Editor> Editor* shownEditor(benchmark::State& state, db::Database& db, qint64 id,
                                            const std::function<void(Editor&)>& opened = {})
{
    auto* editor = new Editor(db);
    if (!editor->openRecord(id)) state.SkipWithError("no document");
    if (opened) opened(*editor);
    editor->show();
    return editor;
}

// The first line of the open document changed by `change` and stored, as the grid does it.
inline void changeFirstLine(db::Query& lines, const std::function<void(db::Query&)>& change)
{
    lines.first();
    lines.edit();
    change(lines);
    lines.post();
}

template <class Editor> struct LineChange {
    // Run untimed before each round (a posted document made unposted again).
    std::function<void()> beforeRound = {};
    // Run on the editor once the document is open, before it is shown.
    std::function<void(Editor&)> opened = {};
    // The change to the first line in round `round` (1, 2, …).
    std::function<void(db::Query& line, int round)> change = {};
};

// Times the rounds of opening the document `id` of `lines` lines in a new `Editor`, changing its
// first line and saving it; prints `lines`.
template <class Editor>
void measureChangeAndSave(benchmark::State& state, db::Database& db, qint64 id, int lines, const LineChange<Editor>& c)
{
    int round = 0;
    for (auto _ : state) {
        if (c.beforeRound) {
            state.PauseTiming();
            c.beforeRound();
            state.ResumeTiming();
        }
        Editor* editor = shownEditor<Editor>(state, db, id, c.opened);
        ++round;
        changeFirstLine(*editor->lines(), [&](db::Query& line) { c.change(line, round); });
        if (!editor->save()) state.SkipWithError("the save failed");
        delete editor;
    }
    state.counters["lines"] = double(lines);
}

}  // namespace bench
