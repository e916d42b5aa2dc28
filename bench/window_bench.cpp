// The two 查询 handlers end to end on the real form (offscreen): emptying the results box,
// reading the inputs, scanning the table's carrier and putting the answer into the box, and
// then, as "+paint", drawing the box as the next frame would.
#include "Unit1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

TForm1 *form()
{
    static std::unique_ptr<TForm1> instance = [] {
        auto f = std::make_unique<TForm1>();
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return instance.get();
}

struct Case
{
    const char *name;
    bool plate;
    QString province;
    QString text; // letters for the plate query, the place otherwise
};

void runHandler(benchmark::State &state, const Case &c, bool paint)
{
    TForm1 *f = form();
    f->ComboBox1->setEditText(c.province);
    (c.plate ? f->Edit1 : f->Edit2)->setText(c.text);
    for (auto _ : state) {
        if (c.plate)
            f->Button3Click();
        else
            f->Button4Click();
        if (paint)
            f->Memo_show->viewport()->repaint();
    }
    state.counters["lines"] = f->Memo_show->document()->blockCount();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Case cases[] = {
        // "（" is in 381 of the 395 lines: the longest answer one character gives.
        {"plate_fullwidth_paren", true, QString(), QStringLiteral("（")},
        // 州 survives the place query's removals and is in 80 lines.
        {"place_zhou", false, QString(), QStringLiteral("州")},
        {"plate_typical_yue_b", true, QStringLiteral("粤"), QStringLiteral("b")},
        {"plate_paste_100k", true, QStringLiteral("京"), QString(100000, QLatin1Char('a'))},
        {"place_paste_100k", false, QString(),
         QString(50000, QChar(0x5E02)) + QString(50000, QLatin1Char('A'))},
    };
    for (const Case &c : cases) {
        for (bool paint : {false, true}) {
            const std::string name = std::string(c.name) + (paint ? "+paint" : "");
            benchmark::RegisterBenchmark(name.c_str(), [&c, paint](benchmark::State &s) {
                runHandler(s, c, paint);
            })->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
