// The goods list with 50,000 goods: opened as the operator opens it, and
// filtered by pinyin initials, each beside the bare query it runs.
#include "BenchSupport.h"
#include "frameworks/AppContext.h"
#include "shell/Connection.h"
#include "data/Database.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Grid.h"
#include "frameworks/ListService.h"
#include "frameworks/Pinyin.h"
#include "masterdata/Catalogues.h"
#include "masterdata/Tfm_Product.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lnjxc;

namespace {

constexpr int kGoods = 50000;
const QString kTyped = QStringLiteral("HEBX1");  // pinyin initials the operator types

// Notices would stop a benchmark: they are counted instead.
class SilentNotifier : public Notifier {
public:
    void showInfo(QWidget*, const QString&) override { ++notices; }
    bool askYesNo(QWidget*, const QString&, bool) override { return false; }
    int notices = 0;
};

// A database of its own, on its own connection, so the other benchmarks'
// databases are not disturbed.
struct Goods {
    QTemporaryDir dir;
    Tfm_DM dm{QStringLiteral("bench_catalogues")};
    SilentNotifier notifier;
    std::unique_ptr<AppContext> ctx;

    Goods() {
        bench::ensureApplication();
        bench::openNewDatabase(dm, dir.path(), QStringLiteral("goods.db"));
        fill();
        ctx = std::make_unique<AppContext>(AppContext{dm, Session::current(), notifier, Shell::instance()});
        dm.rows(bareSql(QString()).first, bareSql(QString()).second);  // warm the page cache
    }

    // Goods as a shop has them: brand, kind and model in the name, their pinyin initials in PY.
    void fill() {
        const QStringList brands = {QStringLiteral("海尔"), QStringLiteral("美的"), QStringLiteral("格力"), QStringLiteral("长虹"),
                                    QStringLiteral("创维"), QStringLiteral("康佳"), QStringLiteral("海信"), QStringLiteral("TCL"),
                                    QStringLiteral("西门子"), QStringLiteral("松下")};
        const QStringList kinds = {QStringLiteral("冰箱"), QStringLiteral("洗衣机"), QStringLiteral("空调"), QStringLiteral("彩电"),
                                   QStringLiteral("热水器"), QStringLiteral("微波炉"), QStringLiteral("压缩机"), QStringLiteral("遥控器"),
                                   QStringLiteral("电源板"), QStringLiteral("主板")};
        Transaction tx(dm);
        for (int c = 1; c <= 10; ++c)
            dm.exec(QStringLiteral("INSERT INTO tProductClass (id, code, name, pid, stop) VALUES (?, ?, ?, 0, 0)"),
                    {QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')), QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')), kinds[c - 1]});
        PreparedStatement add = dm.prepare(QStringLiteral(
            "INSERT INTO tProduct (code, name, py, sptm, typeid, prop, sppp, spxh, spdw, zxjj, pfj, lsj, kcxx, kcsx, stop, memo) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kGoods; ++i) {
            const int r = (i * 7919) % kGoods;  // codes not in insertion order
            const QString brand = brands[r % brands.size()];
            const QString kind = kinds[(r / 10) % kinds.size()];
            const QString name = brand + kind + QStringLiteral("%1型").arg(r % 997);
            add.exec({QStringLiteral("P%1").arg(r, 6, 10, QLatin1Char('0')), name, PinyinInitials(name),
                      QStringLiteral("69%1").arg(r, 11, 10, QLatin1Char('0')), (r / 10) % 10 + 1,
                      r % 3 ? QStringLiteral("商品") : QStringLiteral("配件"), brand, QStringLiteral("M-%1").arg(r % 997),
                      QStringLiteral("台"), Decimal::fromRaw(qint64(r % 100000) * 2500).toVariant(),
                      Decimal::fromRaw(qint64(r % 100000) * 2700).toVariant(), Decimal::fromRaw(qint64(r % 100000) * 3100).toVariant(),
                      Decimal(r % 5).toVariant(), Decimal(50).toVariant(), r % 53 == 7 ? 1 : 0, QStringLiteral("常规备件")});
        }
        tx.commit();
    }

    // The query the goods list runs, with the operator's pinyin initials (empty: none).
    std::pair<QString, QVariantList> bareSql(const QString& typed) const {
        ListService::ListState state;
        state.searchKind = 3;  // 按助记码
        state.searchText = typed;
        const SqlFilter where = ListService::compose(productList(), state);
        return {productList().sql(dm.dialect(), where), where.values()};
    }
};

Goods& goods() {
    static Goods g;
    return g;
}

void BM_Goods50k_BareQuery(benchmark::State& state) {
    Goods& g = goods();
    const auto [sql, params] = g.bareSql(QString());
    for (auto _ : state) {
        const RowSet rows = g.dm.rows(sql, params);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_Goods50k_BareQuery)->Iterations(5)->Unit(benchmark::kMillisecond);

// 物品信息 from the menu: the form built, the class tree read, the rows loaded
// and the first screen painted.
void BM_Goods50k_ListOpens(benchmark::State& state) {
    Goods& g = goods();
    int rows = 0;
    for (auto _ : state) {
        Tfm_Product list(*g.ctx);
        list.setObjectName(QStringLiteral("fm_Productchild"));
        list.resize(1200, 700);
        list.show();
        benchmark::DoNotOptimize(list.grab());
        rows = list.grid()->rowCount();
        state.PauseTiming();
        list.close();
        state.ResumeTiming();
    }
    if (rows < kGoods * 9 / 10 || g.notifier.notices) state.SkipWithError("the goods list did not load");
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_Goods50k_ListOpens)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Goods50k_BarePinyinQuery(benchmark::State& state) {
    Goods& g = goods();
    const auto [sql, params] = g.bareSql(kTyped);
    int rows = 0;
    for (auto _ : state) {
        const RowSet r = g.dm.rows(sql, params);
        rows = r.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Goods50k_BarePinyinQuery)->Iterations(10)->Unit(benchmark::kMillisecond);

// The operator types pinyin initials and presses Enter in the open list: the
// rows reloaded under the filter and the screen repainted.
void BM_Goods50k_ListFiltersByPinyin(benchmark::State& state) {
    Goods& g = goods();
    Tfm_Product list(*g.ctx);
    list.setObjectName(QStringLiteral("fm_Productchild"));
    list.resize(1200, 700);
    list.show();
    list.cmb_Query->setCurrentIndex(3);  // 按助记码
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.edt_Value->clear();
        list.LoadList();  // back to the whole list, not measured
        QCoreApplication::sendPostedEvents();  // what the program does when idle
        list.edt_Value->setText(kTyped);
        state.ResumeTiming();
        emit list.edt_Value->returnPressed();
        benchmark::DoNotOptimize(list.grab());
        rows = list.grid()->rowCount();
    }
    if (rows == 0 || g.notifier.notices) state.SkipWithError("the filter found nothing");
    state.counters["rows"] = rows;
    list.close();
}
BENCHMARK(BM_Goods50k_ListFiltersByPinyin)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
