/*
 * Fills a database with synthetic but internally consistent business data. All random choices come
 * from one mt19937_64 seeded from the options. run() works in a fixed order: optional bulk tuning,
 * then master data (stores, departments, employees, goods classes and goods, partners), then stock
 * documents saved and approved through DocumentService, then money documents through the finance
 * services, and finally optional service tickets written with plain SQL. The generator keeps its
 * own model of stock per store, goods and status, updated only after an approval succeeds, so
 * issue documents never take more than the model holds. Work is committed in batches; between
 * batches SQLite is checkpointed and PostgreSQL statistics are refreshed.
 */
#include "Generator.h"

#include "data/Database.h"
#include "finance/OtherMoneyService.h"
#include "finance/SettlementService.h"
#include "frameworks/Pinyin.h"
#include "stock/BillNumbering.h"
#include "stock/DocumentService.h"
#include "stock/StockSchema.h"

#include <QElapsedTimer>
#include <QHash>
#include <QFileInfo>
#include <array>
#include <optional>
#include <cstdio>
#include <random>
#include <set>
#include <unordered_map>

namespace lnjxc::gendata {

namespace {

// Pools for pickText, which draws from them uniformly.
const char16_t* const kTopClasses[] = {u"家用电器", u"手机通讯", u"电脑办公", u"厨房用具", u"五金工具",
                                       u"维修配件", u"耗材", u"照明电工", u"数码影音", u"生活用品"};
const char16_t* const kKinds[] = {u"空调", u"冰箱", u"洗衣机", u"电视", u"热水器", u"微波炉", u"电饭煲", u"风扇", u"吸尘器",
                                  u"手机", u"平板", u"耳机", u"键盘", u"鼠标", u"显示器", u"打印机", u"硒鼓", u"墨盒",
                                  u"压缩机", u"电机", u"主板", u"遥控器", u"电源", u"插座", u"灯泡", u"开关", u"扳手",
                                  u"螺丝刀", u"电钻", u"水壶", u"炒锅", u"刀具", u"音箱", u"相机", u"电池", u"充电器"};
const char16_t* const kBrands[] = {u"华美", u"金星", u"长江", u"东方", u"新华", u"天成", u"宏达", u"富强", u"安泰", u"永安",
                                   u"红日", u"蓝天", u"百川", u"鸿运", u"瑞丰", u"嘉禾", u"恒通", u"利民", u"兴业", u"光明"};
const char16_t* const kUnits[] = {u"个", u"台", u"件", u"套", u"只", u"箱"};
const char16_t* const kCities[] = {u"北京", u"上海", u"广州", u"深圳", u"天津", u"重庆", u"武汉", u"南京", u"杭州", u"成都",
                                   u"西安", u"长沙", u"郑州", u"济南", u"沈阳", u"青岛", u"厦门", u"苏州", u"合肥", u"昆明"};
const char16_t* const kWords[] = {u"华联", u"百货", u"国美", u"新世纪", u"金桥", u"永辉", u"鑫源", u"大地", u"恒信", u"远东",
                                  u"星辰", u"万家", u"和平", u"前进", u"顺达", u"联合", u"中兴", u"宏图", u"泰和", u"聚福"};
const char16_t* const kSuffixes[] = {u"商贸有限公司", u"电器商行", u"贸易公司", u"家电城", u"电子有限公司", u"经营部"};
// Types listed more than once are drawn in proportion to their repeats, for example three draws in
// ten for the first entry.
const char16_t* const kPartnerTypes[] = {u"供应商", u"供应商", u"供应商", u"经销商", u"经销商", u"卖场", u"客户", u"客户", u"客户",
                                         u"我部下属部门"};
const char16_t* const kSurnames[] = {u"王", u"李", u"张", u"刘", u"陈", u"杨", u"赵", u"黄", u"周", u"吴",
                                     u"徐", u"孙", u"胡", u"朱", u"高", u"林", u"何", u"郭", u"马", u"罗"};
const char16_t* const kGiven[] = {u"伟", u"芳", u"娜", u"敏", u"静", u"丽", u"强", u"磊", u"军", u"洋",
                                  u"勇", u"艳", u"杰", u"娟", u"涛", u"明", u"超", u"秀英", u"华", u"建国"};
const char16_t* const kDepartments[] = {u"销售部", u"采购部", u"仓储部", u"维修部", u"财务部"};

// Takes the array by reference so that N is the element count, deduced at compile time.
template <size_t N>
QString pickText(std::mt19937_64& rng, const char16_t* const (&list)[N]) {
    return QString::fromUtf16(list[rng() % N]);
}

// Prices of one goods item: zxjj is the base price drawn in masterData, pfj is 110–125 % of it and
// lsj is 125–160 %; makeLines chooses among them by document kind.
struct Goods {
    qint64 id;
    Decimal zxjj, pfj, lsj;
};

// contact packs address, contact name, phone and mobile joined by commas; service() splits it back
// by position.
struct Partner {
    qint64 id;
    QString contact;
};

// An approved requisition line whose quantity is not yet fully drawn. store and goods are indexes
// into stores_ and goods_, status is the 0/1 bit of key(), and open falls as HY and TH lines draw
// on it.
struct OpenRequisitionLine {
    qint64 autoid;
    int store;
    int goods;
    int status;
    Decimal open, dj, cbj;
};

using TB = TBillType;

// What a document does to the generator's picture of the stock, applied once
// it is approved.
struct Effect {
    // Pairs of a key() packed store/goods/status and a signed quantity change.
    std::vector<std::pair<uint64_t, Decimal>> stock;
    std::vector<std::pair<size_t, Decimal>> requisition;  // index into open lines, quantity drawn
};

// Not copyable in practice, because it holds a reference to the data module; one instance serves
// one generate() call.
class Generator {
public:
    Generator(Tfm_DM& dm, const Options& o) : dm_(dm), o_(o), rng_(o.seed), svc_(dm) {}

    // Master data must come first, because documents(), money() and service() pick from the
    // stores, goods, employees and partners it fills. Bulk indexes are rebuilt only after all
    // loading is done.
    Summary run() {
        QElapsedTimer timer;
        timer.start();
        if (o_.bulk) beginBulk();
        masterData();
        documents(timer);
        money();
        if (o_.tickets > 0) service(timer);
        if (o_.bulk) endBulk(timer);
        Summary s = summary_;
        s.seconds = double(timer.nsecsElapsed()) / 1e9;
        return s;
    }

private:
    // Returns a value in [0, n); the divisor is clamped to 1, so below(0) and any negative n give
    // 0.
    int below(int n) { return int(rng_() % uint64_t(std::max(n, 1))); }
    // Inclusive on both ends: between(8, 19) is 8 + below(12), so 8..19.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Percent of a price, to the cent.
    Decimal scaled(Decimal price, int lo, int hi) { return (price * Decimal(between(lo, hi)) / Decimal(100)).rounded(2); }
    // Popular goods are bought and sold far more often than the rest.
    int skewedGoods() {
        // Cubing a uniform u in [0, 1) piles picks onto low indexes: every u below 0.5 lands in
        // the first 12.5 % of the goods, so half of all picks hit that eighth. The min keeps a
        // product that rounds up to the size inside the vector.
        const double u = std::generate_canonical<double, 53>(rng_);
        return std::min(int(double(goods_.size()) * u * u * u), int(goods_.size()) - 1);
    }

    // Store index sits in bits 40 and up, goods index in bits 1..39 and status in bit 0. Example:
    // store 2, goods 5, status 1 gives (2 << 40) | 10 | 1 = 2199023255563.
    static uint64_t key(int store, int goods, int status) { return (uint64_t(store) << 40) | (uint64_t(goods) << 1) | uint64_t(status); }
    static int keyStore(uint64_t k) { return int(k >> 40); }
    // Shifts out the status bit, then masks the 39 bits below the store field.
    static int keyGoods(uint64_t k) { return int((k >> 1) & ((uint64_t(1) << 39) - 1)); }
    static int keyStatus(uint64_t k) { return int(k & 1); }
    QString status(int s) const { return s ? statusDamaged() : statusSound(); }

    // The progress line: lines done, the rate of the last stretch and the time left at that rate.
    void progress(qint64 done, qint64 total, const QElapsedTimer& t) {
        // Quiet mode skips the progress line and leaves the rate window untouched.
        if (o_.quiet) return;
        const double now = double(t.elapsed()) / 1000.0;
        // windowLines_ of -1 marks the first call, which only opens a window. A window closes
        // after at least five seconds, and the rate becomes the lines done in it divided by its
        // length.
        if (now - windowStart_ >= 5.0 || windowLines_ < 0) {
            if (windowLines_ >= 0 && now > windowStart_) rate_ = double(done - windowLines_) / (now - windowStart_);
            windowStart_ = now;
            windowLines_ = done;
        }
        // Until the first window closes, the average since the start is used. Example: 40,000
        // lines at 10 s and 60,000 lines at 15 s give 4,000 lines/s; with a total of 100,000, the
        // 40,000 left take 10 s, shown as 0:10.
        const double rate = rate_ > 0 ? rate_ : (now > 0 ? double(done) / now : 0);
        const qint64 left = rate > 0 ? qint64(double(total - done) / rate) : 0;
        std::fprintf(stderr, "\r[gen-data] lines %lld/%lld (%lld%%) documents %lld  %.0f lines/s  %.0f s  left %lld:%02lld   ",
                     (long long)done, (long long)total, (long long)(total ? done * 100 / total : 100), (long long)summary_.documents,
                     rate, now, (long long)(left / 60), (long long)(left % 60));
        std::fflush(stderr);
    }

    // A database of our own: indexes the load does not need go until it is done.
    void beginBulk() {
        // Trades durability for speed during the load, on the assumption that the database is only
        // being filled: SQLite stops syncing and stops automatic WAL checkpoints, and PostgreSQL
        // stops waiting for commits to reach disk.
        if (dm_.dialect().isSQLite()) {
            dm_.exec(QStringLiteral("PRAGMA cache_size = -262144"));  // 256 MiB
            dm_.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            dm_.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));  // checkpoints come from the batches
        } else {
            dm_.exec(QStringLiteral("SET synchronous_commit TO OFF"));
        }
        // Every approval would otherwise maintain these indexes row by row; endBulk builds them
        // again in one pass.
        for (const SecondaryIndex& i : documentSecondaryIndexes()) dropSecondaryIndex(dm_, i);
    }

    void endBulk(const QElapsedTimer& timer) {
        if (!o_.quiet) std::fprintf(stderr, "[gen-data] building indexes%s ... ", dm_.dialect().isPostgres() ? " and vacuuming" : "");
        const qint64 started = timer.elapsed();
        // Indexes are rebuilt before the SQLite checkpoint and settings restore, so that the pages
        // built for them are written back in the same checkpoint.
        for (const SecondaryIndex& i : documentSecondaryIndexes()) createSecondaryIndex(dm_, i);
        if (dm_.dialect().isSQLite()) {
            checkpoint();
            // Restores automatic checkpointing every 1000 pages and normal syncing for later use
            // of the file.
            dm_.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 1000"));
            dm_.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        } else {
            // Every approval rewrote its balance rows: leave the tables as a
            // running system keeps them, not with the load's dead row versions.
            for (const char* table : {"tStoreBalance", "tRKMaster", "tRKDetail", "tStockMove"})
                dm_.exec(QStringLiteral("VACUUM ANALYZE ") + QString::fromLatin1(table));
        }
        if (!o_.quiet) std::fprintf(stderr, "%.1f s\n", double(timer.elapsed() - started) / 1000.0);
    }

    // Writes the log back into the database file and empties it, so that it
    // never grows to a multiple of the file (SQLite).
    void checkpoint() { dm_.rows(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }

    // The document tables grow from nothing: their statistics are taken again
    // at 500, 2,000, 8,000 ... documents (then every 100,000), so that
    // PostgreSQL plans the kept statements for the tables as they are, not as
    // they were when empty.
    void refreshStatistics() {
        // The threshold grows fourfold but at most 100,000 past the current count: 500, 2,000,
        // 8,000, 32,000, 128,000, then 228,000 and so on. The threshold advances on SQLite too, so
        // the batch checks behave the same on both engines; only the ANALYZE is skipped there.
        nextStatistics_ = std::min(nextStatistics_ * 4, summary_.documents + 100000);
        // SQLite returns here, so only PostgreSQL re-analyzes the tables.
        if (!dm_.dialect().isPostgres()) return;
        for (const char* table : {"tRKMaster", "tRKDetail", "tStoreBalance", "tStockMove"})
            dm_.exec(QStringLiteral("ANALYZE ") + QString::fromLatin1(table));
    }

    // One transaction covers all master data. The vectors filled here are what every later stage
    // draws from.
    void masterData() {
        Transaction tx(dm_);
        // Stores: the one every database has, and the generated ones.
        for (const Row& r : dm_.rows(QStringLiteral("SELECT AutoID, name FROM tBase WHERE ccode = 1 ORDER BY AutoID")))
            stores_.push_back(r.id(QStringLiteral("AutoID")));
        {
            // Codes start at 002 because the first generated store is i = 0 with i + 2; the first
            // nine take fixed names and later ones a numbered name, for example i = 9 gives number
            // 10.
            PreparedStatement add = dm_.prepare(QStringLiteral(
                "INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, ?, 0, 1) RETURNING AutoID"));
            const char16_t* const names[] = {u"一号仓库", u"二号仓库", u"三号仓库", u"四号仓库", u"五号仓库", u"六号仓库", u"七号仓库",
                                             u"八号仓库", u"九号仓库"};
            for (int i = 0; i < o_.stores; ++i) {
                const QString name = i < 9 ? QString::fromUtf16(names[i]) : QStringLiteral("分仓%1").arg(i + 1);
                stores_.push_back(add.insert({QStringLiteral("%1").arg(i + 2, 3, 10, QLatin1Char('0')), name, PinyinInitials(name, 100)}));
            }
        }
        // Departments and employees.
        std::vector<qint64> depts;
        {
            PreparedStatement add = dm_.prepare(
                QStringLiteral("INSERT INTO tDepartment (id, code, name, py, pid) VALUES (?, ?, ?, ?, 0) RETURNING AutoID"));
            // Each department gets the same three-digit sequence as both id and code, for example
            // 001 to 005.
            int n = 0;
            for (const char16_t* d : kDepartments) {
                const QString id = QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0'));
                depts.push_back(add.insert({id, id, QString::fromUtf16(d), PinyinInitials(QString::fromUtf16(d), 100)}));
            }
            PreparedStatement emp = dm_.prepare(QStringLiteral(
                "INSERT INTO tEmployee (code, name, py, sex, deptid, duty, mobile, wxdj) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING AutoID"));
            for (int i = 0; i < o_.employees; ++i) {
                // Surname plus one given part, or two given parts half the time.
                const QString name = pickText(rng_, kSurnames) + pickText(rng_, kGiven) + (below(2) ? pickText(rng_, kGiven) : QString());
                // Two in three employees get the first sex text. Mobile is 13 followed by nine
                // random digits, eleven digits in all, and wxdj is a letter from A to C.
                const qint64 id = emp.insert({QStringLiteral("E%1").arg(i + 1, 4, 10, QLatin1Char('0')), name, PinyinInitials(name, 100),
                                              below(3) ? QStringLiteral("男") : QStringLiteral("女"), depts[size_t(below(int(depts.size())))],
                                              QStringLiteral("职员"), QStringLiteral("13%1").arg(between(100000000, 999999999)),
                                              QString(QChar(u'A' + below(3)))});
                // The id later fills LYRID on requisition-type documents; the name fills Handler
                // fields and ticket staff names.
                employees_.push_back({id, name});
            }
        }
        // The goods class tree and the goods.
        std::vector<std::pair<qint64, QString>> leaves;
        {
            PreparedStatement add = dm_.prepare(
                QStringLiteral("INSERT INTO tProductClass (id, code, name, py, pid) VALUES (?, ?, ?, ?, ?) RETURNING AutoID"));
            // Each of the ten top classes gets eight children whose codes append a three-digit
            // sequence to the parent's, for example top 003, child 5 gives 003005. Leaves keep the
            // top class name, which becomes the goods' spdl.
            int top = 0;
            for (const char16_t* t : kTopClasses) {
                const QString topId = QStringLiteral("%1").arg(++top, 3, 10, QLatin1Char('0'));
                const QString topName = QString::fromUtf16(t);
                const qint64 parent = add.insert({topId, topId, topName, PinyinInitials(topName, 100), 0});
                for (int c = 1; c <= 8; ++c) {
                    const QString id = topId + QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
                    const QString name = pickText(rng_, kKinds) + QStringLiteral("%1类").arg(c);
                    leaves.emplace_back(add.insert({id, id, name, PinyinInitials(name, 100), parent}), topName);
                }
            }
            PreparedStatement goods = dm_.prepare(QStringLiteral(
                "INSERT INTO tProduct (code, name, py, sptm, typeid, prop, spdl, sppp, spxh, spdw, zxjj, pfj, lsj, kcxx, kcsx, stop) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) RETURNING AutoID"));
            for (int i = 0; i < o_.goods; ++i) {
                // Each goods item hangs under a random leaf class.
                const auto& [classId, className] = leaves[size_t(below(int(leaves.size())))];
                const QString brand = pickText(rng_, kBrands);
                const QString model = QStringLiteral("%1%2-%3").arg(QChar(u'A' + below(26))).arg(QChar(u'A' + below(26))).arg(between(10, 9999));
                // With edgeText, every sixth item (i % 6 == 5) gets an edge variant, cycling 0..4:
                // i = 5 gives 0, i = 11 gives 1, up to i = 29 giving 4, and i = 35 starts over at
                // 0.
                const int edge = o_.edgeText && i % 6 == 5 ? (i / 6) % 5 : -1;
                const QString name = brand + pickText(rng_, kKinds) + edgeGoodsWord(edge) + model;
                // A price in whole cents, at random.
                const Decimal zxjj = Decimal::fromRaw(int64_t(between(5, 500000)) * 100);  // 0.05 .. 5000.00
                Goods g{0, zxjj, scaled(zxjj, 110, 125), scaled(zxjj, 125, 160)};
                // The barcode is 69 followed by the 11-digit number 1000000000 + i*7 + below(7),
                // so each item owns its own block of seven and barcodes cannot collide. Example: i
                // = 2 gives 1000000014..1000000020, such as 6901000000014. One item in five gets
                // the second prop text, and the two trailing values are the lower and upper stock
                // limits.
                g.id = goods.insert({edge >= 0 ? edgeGoodsCode(edge, i + 1) : QStringLiteral("SP%1").arg(i + 1, 6, 10, QLatin1Char('0')), name, PinyinInitials(name, 100),
                                     QStringLiteral("69%1").arg(qint64(1000000000) + i * 7 + below(7), 11, 10, QLatin1Char('0')),
                                     classId, below(5) ? QStringLiteral("成品") : QStringLiteral("配件"), className, brand, model,
                                     pickText(rng_, kUnits), g.zxjj.toVariant(), g.pfj.toVariant(), g.lsj.toVariant(),
                                     Decimal(between(0, 5)).toVariant(), Decimal(between(50, 500)).toVariant()});
                // Maps the database id back to the vector index; rememberRequisition needs it to
                // turn spid values into goods indexes.
                goodsIndex_[g.id] = int(goods_.size());
                goods_.push_back(g);
            }
        }
        // Partner classes and partners.
        {
            PreparedStatement cls = dm_.prepare(
                QStringLiteral("INSERT INTO tUnitClass (id, code, name, py, pid) VALUES (?, ?, ?, ?, 0) RETURNING AutoID"));
            std::vector<qint64> classes;
            const char16_t* const names[] = {u"供应商", u"批发客户", u"零售客户", u"内部单位"};
            int n = 0;
            for (const char16_t* c : names) {
                const QString id = QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0'));
                classes.push_back(cls.insert({id, id, QString::fromUtf16(c), PinyinInitials(QString::fromUtf16(c), 100)}));
            }
            PreparedStatement add = dm_.prepare(QStringLiteral(
                "INSERT INTO tUnit (code, name, py, Prop, typeid, address, contact, phone, mobile, stop) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0) RETURNING AutoID"));
            for (int i = 0; i < o_.partners; ++i) {
                const QString city = pickText(rng_, kCities);
                // Partner edge variants cycle 0..3 over every sixth partner, in the same way as
                // for goods.
                const int edge = o_.edgeText && i % 6 == 5 ? (i / 6) % 4 : -1;
                const QString name = city + pickText(rng_, kWords) + pickText(rng_, kSuffixes) + edgePartnerName(edge, i + 1);
                const QString type = pickText(rng_, kPartnerTypes);
                const QString address = city + QStringLiteral("市%1路%2号").arg(pickText(rng_, kWords)).arg(between(1, 999));
                const QString contact = pickText(rng_, kSurnames) + pickText(rng_, kGiven);
                const QString phone = QStringLiteral("0%1-%2").arg(between(10, 999)).arg(between(1000000, 9999999));
                const QString mobile = QStringLiteral("13%1").arg(between(100000000, 999999999));
                // Partners of the supplier type go to class 0, the plain customer type to class 2,
                // and every other type to class 1.
                const qint64 id = add.insert({edge >= 0 ? edgePartnerCode(edge, i + 1) : QStringLiteral("DW%1").arg(i + 1, 5, 10, QLatin1Char('0')), name, PinyinInitials(name, 100),
                                              type, classes[type == QStringLiteral("供应商") ? 0 : type == QStringLiteral("客户") ? 2 : 1],
                                              address, contact, phone, mobile});
                // Only the supplier type lands in suppliers_; every other type is treated as a
                // customer.
                Partner p{id, QStringList{address, contact, phone, mobile}.join(QLatin1Char(','))};
                (type == QStringLiteral("供应商") ? suppliers_ : customers_).push_back(p);
            }
            // When the random types left one side empty, the other side's first partner stands in,
            // so later picks never index an empty list.
            if (suppliers_.empty()) suppliers_.push_back(customers_.front());
            if (customers_.empty()) customers_.push_back(suppliers_.front());
        }
        tx.commit();
    }

    // ------------------------------------------------------------ edge text
    // Codes unique without regard to case: each carries its item's number.
    static QString edgeGoodsCode(int edge, int n) {
        // Ab- and ab- differ only by case; the appended item number keeps every edge code distinct
        // even under case-insensitive comparison. The other stems bring in full-width and accented
        // letters.
        static const char16_t* const stems[] = {u"Ab-", u"ab-", u"AC-", u"ＰＲＯ-", u"Äb-"};
        return QString::fromUtf16(stems[edge]) + QString::number(n);
    }
    static QString edgeGoodsWord(int edge) {
        // The first three variants add no word, so only their codes differ in case.
        static const char16_t* const words[] = {u"", u"", u"", u"Ｐｒｏ", u"Édition"};
        return edge < 0 ? QString() : QString::fromUtf16(words[edge]);
    }
    static QString edgePartnerCode(int edge, int n) {
        static const char16_t* const stems[] = {u"dw-", u"Dw-", u"ＤＷ", u"Ödw"};
        return QString::fromUtf16(stems[edge]) + QString::number(n);
    }
    static QString edgePartnerName(int edge, int n) {
        static const char16_t* const words[] = {u"Äbc Handel ", u"äbc handel ", u"ÄBC HANDEL ", u"Ｐｒｏ Trade "};
        // Starts with a space so the variant is set off from the generated name; the three Latin
        // variants differ only by case.
        return edge < 0 ? QString() : QLatin1Char(' ') + QString::fromUtf16(words[edge]) + QString::number(n);
    }

    // ------------------------------------------------------------ stock model
    Decimal stockOf(uint64_t k) const {
        // Keys never seen count as zero stock.
        auto it = stock_.find(k);
        return it == stock_.end() ? Decimal(0) : it->second;
    }
    void changeStock(uint64_t k, Decimal d) {
        // Creates the entry at zero on first use, so before is false for new keys.
        Decimal& q = stock_[k];
        const bool before = q > Decimal(0);
        q += d;
        const bool after = q > Decimal(0);
        auto& list = inStock_[size_t(keyStore(k))];
        // inStock_ lists, per store, exactly the keys with positive stock. position_ gives each
        // key's slot so that removal is a swap with the last element: in list [a, b, c], removing
        // a moves c to slot 0, leaving [c, b].
        if (!before && after) {
            position_[k] = list.size();
            list.push_back(k);
        } else if (before && !after) {
            const size_t at = position_[k];
            position_[list.back()] = at;
            list[at] = list.back();
            list.pop_back();
            position_.erase(k);
        }
    }
    // Up to n distinct keys of a store with stock.
    std::vector<uint64_t> keysInStock(int store, int n) {
        // Draws with replacement for at most 3n tries, so a store with few keys returns fewer than
        // n. Example: two keys with n = 5 give at most two keys after 15 tries. An empty list
        // returns nothing.
        const auto& list = inStock_[size_t(store)];
        std::vector<uint64_t> out;
        std::set<uint64_t> seen;
        for (int tries = 0; tries < n * 3 && int(out.size()) < n && !list.empty(); ++tries) {
            const uint64_t k = list[size_t(below(int(list.size())))];
            if (seen.insert(k).second) out.push_back(k);
        }
        return out;
    }

    // ------------------------------------------------------------ documents
    TB pickKind() {
        // The weights add up to 100, so each is the percentage share of that kind. Example: r = 40
        // passes btCG (40 − 20 = 20) and btPF (20 − 15 = 5), then 5 < 28 picks btLS.
        static const std::pair<TB, int> weights[] = {
            {TB::btCG, 20}, {TB::btPF, 15}, {TB::btLS, 28}, {TB::btCT, 2}, {TB::btLT, 3}, {TB::btPT, 2}, {TB::btRK, 3}, {TB::btCK, 3},
            {TB::btDB, 5},  {TB::btPD, 2},  {TB::btTJ, 1},  {TB::btLY, 8}, {TB::btHY, 4}, {TB::btTH, 2}, {TB::btRJ, 2}};
        static const int total = [] {
            int t = 0;
            for (const auto& w : weights) t += w.second;
            return t;
        }();
        // The final return is only a fallback, since r is always below total and some weight
        // always catches it.
        int r = below(total);
        for (const auto& [k, w] : weights) {
            if (r < w) return k;
            r -= w;
        }
        return TB::btCG;
    }

    // je is quantity times price without rounding.
    BillLine lineFor(int goods, const QString& st, Decimal sl, Decimal dj) {
        BillLine l;
        l.spid = goods_[size_t(goods)].id;
        l.sl = sl;
        l.dj = dj;
        l.je = sl * dj;
        l.status = st;
        return l;
    }

    // Builds the lines of one document; empty when the kind cannot be made now.
    std::vector<BillLine> makeLines(TB kind, BillHeader& h, int store, int store2, int maxLines, Effect& e) {
        std::vector<BillLine> lines;
        // Retail sales (btLS) get 1–4 lines, stock counts (btPD) 5–30 and other kinds 1–15. The
        // count is capped by maxLines, which documents() sets to the lines still to generate, and
        // raised to at least 1. Skipped duplicates can leave fewer lines.
        const int n = std::max(1, std::min(maxLines, kind == TB::btLS ? between(1, 4) : kind == TB::btPD ? between(5, 30) : between(1, 15)));
        switch (kind) {
        case TB::btCG:
        case TB::btRK:
        case TB::btRJ: {
            std::set<int> seen;
            for (int i = 0; i < n; ++i) {
                const int g = skewedGoods();
                if (!seen.insert(g).second) continue;
                // btRJ lines are always status 1, while purchases and other receipts are status 1
                // one time in twenty. btRJ takes 1–3 units at 10–30 % of zxjj; the other kinds
                // take 5–120 units at 90–110 %.
                const int st = kind == TB::btRJ ? 1 : below(20) == 0 ? 1 : 0;
                const Decimal qty(kind == TB::btRJ ? between(1, 3) : between(5, 120));
                const Decimal price = kind == TB::btRJ ? scaled(goods_[size_t(g)].zxjj, 10, 30) : scaled(goods_[size_t(g)].zxjj, 90, 110);
                lines.push_back(lineFor(g, status(st), qty, price));
                e.stock.emplace_back(key(store, g, st), qty);
            }
            break;
        }
        case TB::btPF:
        case TB::btLS:
        case TB::btCK:
        case TB::btCT:
        case TB::btLY:
            // Issue kinds draw only on keys the model holds, and the quantity is capped at what is
            // there, so modelled stock never goes below zero.
            for (uint64_t k : keysInStock(store, n)) {
                const int g = keyGoods(k);
                const Decimal have = stockOf(k);
                // Retail lines take 1–3 units; other issues take up to 20.
                const Decimal qty = std::min(have, Decimal(between(1, kind == TB::btLS ? 3 : 20)));
                const Goods& gd = goods_[size_t(g)];
                const Decimal price = kind == TB::btPF ? gd.pfj : kind == TB::btLS || kind == TB::btLY ? gd.lsj : gd.zxjj;
                lines.push_back(lineFor(g, status(keyStatus(k)), qty, price));
                e.stock.emplace_back(k, -qty);
            }
            break;
        case TB::btLT:
        case TB::btPT: {
            std::set<int> seen;
            // At most three lines, each adding stock of sound goods (status 0) to the store.
            for (int i = 0; i < std::min(n, 3); ++i) {
                const int g = skewedGoods();
                if (!seen.insert(g).second) continue;
                const Decimal qty(between(1, 3));
                lines.push_back(lineFor(g, statusSound(), qty, kind == TB::btLT ? goods_[size_t(g)].lsj : goods_[size_t(g)].pfj));
                e.stock.emplace_back(key(store, g, 0), qty);
            }
            break;
        }
        case TB::btDB:
            // A transfer moves the same goods and status from store to store2 at price 0. The
            // quantity is capped by the source stock, so the two entries cancel out overall.
            for (uint64_t k : keysInStock(store, n)) {
                const Decimal qty = std::min(stockOf(k), Decimal(between(1, 20)));
                lines.push_back(lineFor(keyGoods(k), status(keyStatus(k)), qty, Decimal(0)));
                e.stock.emplace_back(k, -qty);
                e.stock.emplace_back(key(store2, keyGoods(k), keyStatus(k)), qty);
            }
            break;
        case TB::btPD:
            for (uint64_t k : keysInStock(store, n)) {
                const Decimal have = stockOf(k);
                // The count difference is −2..2 but never below −have, so the counted quantity
                // stays non-negative. Example: have 1 with a draw of −2 gives diff −1 and a count
                // of 0. The line amount is the difference times zxjj.
                const Decimal diff = std::max(-have, Decimal(between(-2, 2)));
                // Quantity is the counted amount; kcsl holds the book stock and yksl the
                // difference.
                BillLine l = lineFor(keyGoods(k), status(keyStatus(k)), have + diff, goods_[size_t(keyGoods(k))].zxjj);
                l.kcsl = have;
                l.yksl = diff;
                l.je = diff * l.dj;
                lines.push_back(l);
                e.stock.emplace_back(k, diff);
            }
            break;
        case TB::btTJ:
            for (uint64_t k : keysInStock(store, n)) {
                const Decimal have = stockOf(k);
                const Goods& gd = goods_[size_t(keyGoods(k))];
                // A price adjustment covers the whole stock of the key at 90–110 % of zxjj and
                // adds no stock effect.
                BillLine l = lineFor(keyGoods(k), status(keyStatus(k)), have, scaled(gd.zxjj, 90, 110));
                l.kcsl = have;
                l.kcdj = gd.zxjj;
                lines.push_back(l);
            }
            break;
        case TB::btHY:
        case TB::btTH: {
            // Without open requisition lines, HY and TH produce no lines and documents() draws
            // again.
            if (openLines_.empty()) break;
            // Lines of one requisition store, picked from the open requisition lines.
            const size_t first = size_t(below(int(openLines_.size())));
            // All lines must come from the store of the first picked line, and the header's store
            // is overridden to match it.
            const int reqStore = openLines_[first].store;
            h.StoreID = stores_[size_t(reqStore)];
            std::set<size_t> seen;
            for (int i = 0; i < std::min(n, 4); ++i) {
                const size_t at = i == 0 ? first : size_t(below(int(openLines_.size())));
                const OpenRequisitionLine& r = openLines_[at];
                if (r.store != reqStore || r.open <= Decimal(0) || !seen.insert(at).second) continue;
                // HY draws the whole open quantity; TH draws at most one unit and also puts it
                // back into the model's stock. Both reduce the line's open amount once approved.
                const Decimal qty = kind == TB::btHY ? r.open : std::min(r.open, Decimal(1));
                BillLine l = lineFor(r.goods, status(r.status), qty, r.dj);
                l.cbj = r.cbj;
                l.LYDetailID = r.autoid;
                lines.push_back(l);
                e.requisition.emplace_back(at, qty);
                if (kind == TB::btTH) e.stock.emplace_back(key(reqStore, r.goods, r.status), qty);
            }
            break;
        }
        default: break;
        }
        return lines;
    }

    // Sequences are kept per kind and restart when the day changes. Days only move forward inside
    // documents(), so each kind's numbers are unique per day.
    QString nextNumber(TB kind, const QDate& day) {
        auto& [lastDay, seq] = numbering_[toInt(kind)];
        if (lastDay != day) {
            lastDay = day;
            seq = 0;
        }
        return FormatBillNo(kind, day, ++seq);
    }

    void documents(const QElapsedTimer& timer) {
        inStock_.assign(stores_.size(), {});
        // Defaults to yesterday. begin lies days − 1 before end, so the period includes both ends.
        const QDate end = o_.end.isValid() ? o_.end : QDate::currentDate().addDays(-1);
        const QDate begin = end.addDays(-(o_.days - 1));
        PreparedStatement stamp = dm_.prepare(QStringLiteral("UPDATE tRKMaster SET SHDate = ? WHERE AutoID = ?"));
        const QString approver = QStringLiteral("系统管理员");
        std::optional<Transaction> tx;
        tx.emplace(dm_);
        qint64 inBatch = 0, batches = 0;
        while (summary_.lines < o_.lines) {
            const QDate day = begin.addDays(int(summary_.lines * o_.days / o_.lines));
            TB kind = pickKind();
            const int store = below(int(stores_.size()));
            // Picks a store distinct from store by drawing among the others and skipping over
            // store itself. Example: with four stores and store 1, a draw of 1 becomes 2. Just
            // below, kinds that consume stock (btPF, btLS, btCK, btCT, btDB, btPD, btTJ, btLY)
            // become purchases until the store has 20 keys in stock.
            int store2 = below(int(stores_.size()) - 1);
            if (store2 >= store) ++store2;
            // Until stock builds up, issues become purchases.
            if (inStock_[size_t(store)].size() < 20 && kind != TB::btCG && kind != TB::btRK && kind != TB::btRJ && kind != TB::btLT &&
                kind != TB::btPT && kind != TB::btHY && kind != TB::btTH)
                kind = TB::btCG;

            BillHeader h;
            h.BillType = kind;
            h.BillNo = nextNumber(kind, day);
            h.dtDate = QDateTime(day, QTime(between(8, 19), below(60), below(60)));
            // Documents 3 and 7 of every ten fall exactly at midnight and at 23:59:59.
            if (o_.edgeText && summary_.documents % 10 == 3) h.dtDate = QDateTime(day, QTime(0, 0, 0));
            if (o_.edgeText && summary_.documents % 10 == 7) h.dtDate = QDateTime(day, QTime(23, 59, 59));
            h.OptName = approver;
            h.StoreID = stores_[size_t(store)];
            h.Handler = employees_[size_t(below(int(employees_.size())))].second;
            Effect e;
            // The remaining line budget caps the line count, so summary_.lines never passes
            // o_.lines.
            std::vector<BillLine> lines = makeLines(kind, h, store, store2, int(o_.lines - summary_.lines), e);
            // The sequence number already drawn for this kind and day is not reused when the loop
            // draws again.
            if (lines.empty()) continue;
            switch (kind) {
            case TB::btCG:
            case TB::btCT:
                h.UnitID = suppliers_[size_t(below(int(suppliers_.size())))].id;
                h.fkfs = below(2) ? QStringLiteral("现金") : QStringLiteral("转账");
                h.InvoiceNo = below(3) ? QString() : QStringLiteral("FP%1").arg(between(10000000, 99999999));
                break;
            case TB::btPF:
            case TB::btLS:
            case TB::btPT:
            case TB::btLT: {
                const Partner& p = customers_[size_t(below(int(customers_.size())))];
                h.UnitID = p.id;
                h.SHXX = p.contact;
                h.fkfs = QStringLiteral("现金");
                break;
            }
            case TB::btDB: h.StoreID2 = stores_[size_t(store2)]; break;
            case TB::btRK: h.wply = below(2) ? QStringLiteral("赠送") : QStringLiteral("其他"); break;
            case TB::btCK: h.wply = below(2) ? QStringLiteral("内部领用") : QStringLiteral("报损"); break;
            case TB::btLY:
            case TB::btHY:
            case TB::btTH:
            case TB::btRJ:
                h.LYRID = employees_[size_t(below(int(employees_.size())))].first;
                h.JJDH = QStringLiteral("JJ%1-%2").arg(day.toString(QStringLiteral("yyyyMMdd"))).arg(between(1, 60), 4, 10, QLatin1Char('0'));
                break;
            default: break;
            }
            // Half of the documents that have a payment method get a paid amount: either the full
            // line total or half of it rounded to the cent, with equal odds.
            if (!h.fkfs.isEmpty() && below(2)) {
                Decimal total;
                for (const BillLine& l : lines) total += l.je;
                h.fkje = below(2) ? total : (total / Decimal(2)).rounded(2);
            }

            // A failed save aborts the whole run by throwing.
            const BillOutcome saved = svc_.save(h, lines, BillMode::Add);
            if (!saved.ok) throw DbError(saved.message);
            // A refused approval is counted and logged, and the document still counts toward the
            // totals and the batch. The model's stock is left as it was.
            const BillOutcome approved = svc_.approve(saved.id, approver);
            summary_.documents += 1;
            summary_.lines += qint64(lines.size());
            if (approved.ok) {
                // Approval time is set to 20:00 on the document day plus up to three hours, so it
                // falls between 20:00 and 22:59:59.
                stamp.exec({QDateTime(day, QTime(20, 0)).addSecs(below(3600 * 3)), saved.id});
                for (const auto& [k, d] : e.stock) changeStock(k, d);
                for (const auto& [at, q] : e.requisition) openLines_[at].open -= q;
                // Approved requisitions are read back from the database to get their line ids and
                // costs for later HY and TH documents.
                if (kind == TB::btLY) rememberRequisition(h.BillNo, store);
            } else {
                ++summary_.refused;
                if (!o_.quiet) std::fprintf(stderr, "\n[gen-data] %s: %s\n", qPrintable(h.BillNo), qPrintable(approved.message));
            }
            // At each batch end: commit, checkpoint SQLite every 20 batches in bulk mode, refresh
            // statistics when due, and start the next transaction.
            if (++inBatch >= o_.batchDocuments) {
                tx->commit();
                ++batches;
                if (o_.bulk && dm_.dialect().isSQLite() && batches % kBatchesPerCheckpoint == 0) checkpoint();
                if (summary_.documents >= nextStatistics_) refreshStatistics();
                tx.emplace(dm_);
                inBatch = 0;
                // Pruning runs after the document's effect was applied, so the indexes held in
                // Effect.requisition never shift under it.
                dropClosedRequisitionLines();
                progress(summary_.lines, o_.lines, timer);
            }
        }
        tx->commit();
        progress(summary_.lines, o_.lines, timer);
        if (!o_.quiet) std::fprintf(stderr, "\n");
    }

    // ------------------------------------------------------------ money
    // Receipts from customers and payments to suppliers (one in eight trade
    // documents: mostly settling the partner's oldest open documents, some
    // advances and refunds), and other income and expense (one in forty), on
    // days of the period, in batches like the documents.
    void money() {
        // With no documents there are no partner balances to settle, so nothing is written.
        if (summary_.documents == 0) return;
        const QDate end = o_.end.isValid() ? o_.end : QDate::currentDate().addDays(-1);
        const QDate begin = end.addDays(-(o_.days - 1));
        const QString approver = QStringLiteral("系统管理员");
        finance::SettlementService receipts(dm_, finance::receiptKind()), payments(dm_, finance::paymentKind());
        finance::OtherMoneyService income(dm_, finance::incomeKind()), expense(dm_, finance::expenseKind());
        const finance::OtherMoneyService::Lists incomeLists = income.lists(), expenseLists = expense.lists();
        // Example: 10,000 documents give 1,250 settlements and 250 other income or expense
        // documents; small runs get at least four and two.
        const qint64 settlements = std::max<qint64>(summary_.documents / 8, 4);
        const qint64 others = std::max<qint64>(summary_.documents / 40, 2);
        std::optional<Transaction> tx;
        tx.emplace(dm_);
        qint64 inBatch = 0;
        // A failed save still counts toward the batch, so commits stay evenly spaced whatever the
        // outcome.
        auto counted = [&](bool ok, qint64& done) {
            if (ok) ++done;
            else ++summary_.moneyRefused;
            if (++inBatch >= o_.batchDocuments) {
                tx->commit();
                tx.emplace(dm_);
                inBatch = 0;
            }
        };
        for (qint64 n = 0; n < settlements; ++n) {
            const bool receipt = below(2) == 0;
            finance::SettlementService& svc = receipt ? receipts : payments;
            const std::vector<Partner>& partners = receipt ? customers_ : suppliers_;
            const Partner& p = partners[size_t(below(int(partners.size())))];
            const int pick = below(10);
            // Seven in ten settle open documents, two are advances and one is a refund.
            finance::PaymentType type = pick < 7 ? finance::PaymentType::Settle : pick < 9 ? finance::PaymentType::Advance : finance::PaymentType::Refund;
            // Open documents are read only for settlements.
            const finance::PartnerRead read = svc.readPartner(p.id, type == finance::PaymentType::Settle);
            if (!read.ok) throw DbError(read.message);
            finance::SettlementDoc d;
            d.UnitID = p.id;
            d.OptName = approver;
            d.Handler = employees_[size_t(below(int(employees_.size())))].second;
            d.fkfs = below(2) ? QStringLiteral("现金") : QStringLiteral("转账");
            d.scjc = read.balance;
            d.date = begin.addDays(below(o_.days));
            if (type == finance::PaymentType::Settle) {
                std::vector<finance::SettlementLine> lines = read.open;
                // Keeps the first one to five open lines as returned.
                lines.resize(std::min(lines.size(), size_t(between(1, 5))));
                Decimal open;
                for (const finance::SettlementLine& l : lines) open += l.wfje;
                // If the kept lines have no unpaid amount, the payment falls back to an advance.
                if (open <= Decimal(0)) {
                    type = finance::PaymentType::Advance;
                } else {
                    d.usejc = false;
                    // Two in three pay the whole open amount; otherwise 30–95 % of it, rounded to
                    // the cent, spread over the lines.
                    d.fkje = below(3) ? open : (open * Decimal(between(30, 95)) / Decimal(100)).rounded(2);
                    finance::spreadFresh(lines, d.fkje);
                    d.lines = std::move(lines);
                    // Dated up to 19 days after the last kept line's document, but never after the
                    // period end.
                    d.date = std::min(end, d.lines.back().dtDate.date().addDays(below(20)));
                    if (below(4) == 0) d.memo = QStringLiteral("分期结算");
                }
            }
            // Advances are 100–5000 and refunds 10–300, in whole units.
            if (type != finance::PaymentType::Settle) d.fkje = Decimal(type == finance::PaymentType::Advance ? between(100, 5000) : between(10, 300));
            d.fklx = svc.kind().typeText(type);
            d.kyje = finance::usableTotal(d.fkje, d.scjc, d.usejc);
            d.BillNo = moneyNumber(svc.kind().prefix, d.date);
            const finance::WriteOutcome saved = svc.save(d);
            if (!saved.ok && !o_.quiet) std::fprintf(stderr, "[gen-data] %s: %s\n", qPrintable(d.BillNo), qPrintable(saved.message));
            counted(saved.ok, summary_.settlements);
        }
        for (qint64 n = 0; n < others; ++n) {
            // One in three of these documents is income, the rest expense.
            const bool in = below(3) == 0;
            finance::OtherMoneyService& svc = in ? income : expense;
            const finance::OtherMoneyService::Lists& lists = in ? incomeLists : expenseLists;
            // Each line needs an item and a method from the service's lists, so empty or failed
            // lists abort the run.
            if (!lists.ok || lists.items.isEmpty() || lists.methods.isEmpty()) throw DbError(lists.message);
            finance::OtherMoneyDoc d;
            d.OptName = approver;
            d.Handler = employees_[size_t(below(int(employees_.size())))].second;
            d.date = begin.addDays(below(o_.days));
            for (int i = between(1, 3); i > 0; --i) {
                finance::OtherMoneyLine l;
                l.fkxm = lists.items[below(int(lists.items.size()))];
                l.fkfs = lists.methods[below(int(lists.methods.size()))];
                // 5.00 to 3000.00, on the same raw scale as the goods prices.
                l.fkje = Decimal::fromRaw(int64_t(between(500, 300000)) * 100);
                if (below(3) == 0) l.memo = QStringLiteral("第%1笔").arg(i);
                if (below(5) == 0) l.InvoiceNo = QStringLiteral("FP%1").arg(between(10000000, 99999999));
                d.lines.push_back(l);
            }
            // Dates are random here rather than increasing, so moneyNumber counts per prefix and
            // day instead of per last day.
            d.BillNo = moneyNumber(svc.kind().prefix, d.date);
            const finance::WriteOutcome saved = svc.save(d);
            if (!saved.ok && !o_.quiet) std::fprintf(stderr, "[gen-data] %s: %s\n", qPrintable(d.BillNo), qPrintable(saved.message));
            counted(saved.ok, summary_.otherMoney);
        }
        tx->commit();
    }

    // ------------------------------------------------------------ service
    // Tickets spread evenly over the days, numbered JJ + day + "-" + the day's
    // sequence. Of every ten: one taken in only, one dispatched, eight
    // completed (a third of those closed); completed tickets carry fees,
    // commissions shared by their staff by grade coefficient, and often a rating.
    void service(const QElapsedTimer& timer) {
        const QDate end = o_.end.isValid() ? o_.end : QDate::currentDate().addDays(-1);
        const QDate begin = end.addDays(-(o_.days - 1));
        static const char16_t* const types[] = {u"上门维修", u"送修", u"安装", u"保养"};
        static const char16_t* const categories[] = {u"空调", u"冰箱", u"洗衣机", u"热水器", u"电视"};
        static const char16_t* const faults[] = {u"不制冷", u"噪音大", u"漏水", u"不通电", u"显示异常"};
        static const char16_t* const causes[] = {u"电容损坏", u"缺氟", u"主板故障", u"管路堵塞", u"用户误操作"};
        static const char16_t* const measures[] = {u"更换电容", u"加氟", u"更换主板", u"疏通管路", u"调试"};
        static const char16_t* const ratings[] = {u"非常满意", u"满意", u"一般", u"不满意"};
        static const char16_t* const states[] = {u"未结算", u"结算中", u"已结算"};
        PreparedStatement add = dm_.prepare(QStringLiteral(
            "INSERT INTO tService (BillNo, wxtype, CusName, Mobile, Phone, Address, spdl, sppp, spxh, BXGZ, jjdate, yybegin, yyend, "
            "jjy, jjdept, pgdate, fwy, gzyy, wxcs, wxxm, wgflag, wgdate, wxf, wxtcbl, wxtcje, clf, cltcbl, cltcje, smf, qtf, qttcje, "
            "sfhj, tchj, qtzc, fhyf, jszt, jsje, HF, FZFlag, OptName, PrtNum) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        PreparedStatement staff = dm_.prepare(QStringLiteral("INSERT INTO tService_TC (BillNo, EmpID, tcxs, tcje) VALUES (?, ?, ?, ?)"));
        PreparedStatement followUp = dm_.prepare(QStringLiteral("INSERT INTO tHF (BillNo, Name, Result) VALUES (?, ?, ?)"));
        PreparedStatement record = dm_.prepare(QStringLiteral("INSERT INTO tRecord (BillNo, dtdate, Record) VALUES (?, ?, ?)"));
        // Typed null values, so that the bound NULLs carry a date-time or integer type instead of
        // none.
        const QVariant none;
        const QVariant noTime(QMetaType(QMetaType::QDateTime));
        const QVariant noMoney(QMetaType(QMetaType::LongLong));
        // A short silent WAV: the header and a few samples.
        static const unsigned char header[44] = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0,
                                                 1, 0, 0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 8, 0, 0, 0};
        // 44 header bytes followed by eight sample bytes of 0x80.
        QByteArray wav(reinterpret_cast<const char*>(header), 44);
        wav.append(QByteArray(8, char(0x80)));
        std::optional<Transaction> tx;
        tx.emplace(dm_);
        QDate lastDay;
        int sequence = 0;
        for (qint64 i = 0; i < o_.tickets; ++i) {
            // Tickets spread evenly over the period; the sequence restarts at 1 on each new day,
            // giving numbers such as JJ<day>-0001.
            const QDate day = begin.addDays(int(i * o_.days / o_.tickets));
            sequence = day == lastDay ? sequence + 1 : 1;
            lastDay = day;
            const QString billNo = QStringLiteral("JJ%1-%2").arg(day.toString(QStringLiteral("yyyyMMdd"))).arg(sequence, 4, 10, QLatin1Char('0'));
            const QDateTime intake(day, QTime(between(8, 17), below(60), below(60)));
            // Roughly one in ten is only taken in, one in ten dispatched and eight in ten
            // completed.
            const int state = below(10);  // 0 taken in, 1 dispatched, else completed
            const Partner& customer = customers_[size_t(below(int(customers_.size())))];
            const QStringList contact = customer.contact.split(QLatin1Char(','));
            // Values follow the INSERT column order, so every branch below must push the same
            // number of values, 41 in all.
            QVariantList v{billNo, pickText(rng_, types), QString(contact.value(1) + QStringLiteral("家")), contact.value(1), contact.value(2),
                           contact.value(0), pickText(rng_, categories), pickText(rng_, kBrands),
                           QStringLiteral("KF-%1").arg(between(20, 120) * 10), pickText(rng_, faults), intake};
            // An appointment for most tickets: the next day, two hours.
            if (below(4)) {
                const QDateTime from(day.addDays(1), QTime(between(8, 16), 0));
                v << from << from.addSecs(7200);
            } else {
                v << noTime << noTime;
            }
            const auto& taker = employees_[size_t(below(int(employees_.size())))];
            v << taker.second << QStringLiteral("客服部");
            std::vector<std::pair<qint64, Decimal>> crew;  // employee, coefficient
            QStringList names;
            if (state >= 1) {
                // One worker, or two one time in three; a repeat of the first worker is skipped,
                // so a crew may still have one member.
                const int n = below(3) ? 1 : 2;
                for (int k = 0; k < n; ++k) {
                    const auto& e = employees_[size_t(below(int(employees_.size())))];
                    if (!crew.empty() && crew.front().first == e.first) continue;
                    // Coefficients 0.8 to 1.5 in steps of 0.1.
                    crew.emplace_back(e.first, Decimal::fromRaw(int64_t(between(8, 15)) * 1000));  // 0.8 .. 1.5
                    names << e.second;
                }
                v << intake.addSecs(between(1800, 86400)) << names.join(QLatin1Char(','));
            } else {
                v << noTime << QString();
            }
            const bool completed = state >= 2;
            v << (completed ? QVariant(pickText(rng_, causes)) : none) << (completed ? QVariant(pickText(rng_, measures)) : none)
              << (completed ? QVariant(pickText(rng_, measures)) : none) << (completed ? 1 : 0)
              << (completed ? QVariant(intake.addSecs(between(86400, 5 * 86400))) : noTime);
            Decimal tchj;
            if (completed) {
                const Decimal wxf(between(0, 30) * 10), clf(below(2) ? between(0, 40) * 10 : 0), smf(below(2) ? 30 : 0), qtf(below(5) ? 0 : 20);
                const Decimal wxtcbl(between(10, 30)), cltcbl(between(5, 15));
                // Example: a wxf of 200 at 20 % gives 40.00, a clf of 100 at 10 % gives 10.00, and
                // a nonzero qtf adds a fixed 5, so tchj is 55.00.
                const Decimal wxtcje = (wxf * wxtcbl / Decimal(100)).rounded(2), cltcje = (clf * cltcbl / Decimal(100)).rounded(2);
                const Decimal qttcje = qtf.isZero() ? Decimal() : Decimal(5);
                const Decimal sfhj = wxf + clf + smf + qtf;
                tchj = wxtcje + cltcje + qttcje;
                const bool settled = below(3) == 0;
                v << wxf.toVariant() << wxtcbl.toVariant() << wxtcje.toVariant() << clf.toVariant() << cltcbl.toVariant()
                  << cltcje.toVariant() << smf.toVariant() << qtf.toVariant() << qttcje.toVariant() << sfhj.toVariant() << tchj.toVariant()
                  << (below(4) ? Decimal() : Decimal(between(1, 20))).toVariant() << (below(6) ? Decimal() : Decimal(between(5, 30))).toVariant()
                  << (settled ? QVariant(pickText(rng_, states)) : none) << (settled ? Decimal(between(0, 20) * 10).toVariant() : noMoney)
                  << (below(2) ? QVariant(pickText(rng_, ratings)) : none) << (below(3) == 0 ? 1 : 0);
            } else {
                // Incomplete tickets push the same 17 values as completed ones (13 money values,
                // then jszt, jsje, HF and FZFlag) so the column count still matches.
                for (int k = 0; k < 13; ++k) v << noMoney;
                v << none << noMoney << none << 0;
            }
            v << QStringLiteral("系统管理员") << below(3);
            // The last value is PrtNum, 0 to 2.
            add.exec(v);
            // The commission shared by coefficient; the last member takes what is left.
            Decimal weights, given;
            for (const auto& c : crew) weights += c.second;
            for (size_t k = 0; k < crew.size(); ++k) {
                // Shares are rounded per member and the last member takes the remainder, so they
                // always sum to tchj. Example: 55.00 with coefficients 1.0 and 1.2 gives 25.00 and
                // 30.00.
                const Decimal share = !completed || weights.isZero() ? Decimal()
                                      : k + 1 == crew.size()        ? tchj - given
                                                                    : (tchj * crew[k].second / weights).rounded(2);
                given += share;
                staff.exec({billNo, crew[k].first, crew[k].second.toVariant(), completed ? share.toVariant() : noMoney});
            }
            if (completed && below(5) == 0)
                for (const char16_t* item : {u"服务态度", u"维修质量"}) followUp.exec({billNo, QString::fromUtf16(item), pickText(rng_, ratings)});
            // One ticket in 200 gets the recording, stamped ten minutes before intake.
            if (below(200) == 0) {
                record.exec({billNo, intake.addSecs(-600), wav});
                ++summary_.recordings;
            }
            ++summary_.tickets;
            // Ticket batches are five times the document batch size.
            if (summary_.tickets % (o_.batchDocuments * 5) == 0) {
                tx->commit();
                tx.emplace(dm_);
                if (!o_.quiet)
                    std::fprintf(stderr, "\r[gen-data] tickets %lld/%lld  %.0f s   ", (long long)summary_.tickets, (long long)o_.tickets,
                                 double(timer.elapsed()) / 1000.0);
            }
        }
        tx->commit();
        if (!o_.quiet) std::fprintf(stderr, "\n");
        // Refreshes PostgreSQL statistics once, after all tickets are written.
        if (dm_.dialect().isPostgres())
            for (const char* table : {"tService", "tService_TC", "tHF", "tRecord"}) dm_.exec(QStringLiteral("ANALYZE ") + QString::fromLatin1(table));
    }

    // "SK20240105-0007": the kind's prefix, the day and the day's sequence.
    QString moneyNumber(const QString& prefix, const QDate& day) {
        // The counter key is prefix plus day, so each kind and day numbers from 0001 whatever
        // order the random dates arrive in.
        const int seq = ++moneyNumbers_[prefix + day.toString(QStringLiteral("yyyyMMdd"))];
        return prefix + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0'));
    }

    // Every line starts fully open at its quantity, keeping its stored price and cost for the HY
    // and TH lines that draw on it.
    void rememberRequisition(const QString& billNo, int store) {
        for (const Row& r : dm_.rows(QStringLiteral("SELECT autoid, spid, sl, dj, cbj, status FROM tRKDetail WHERE BillNo = ? ORDER BY autoid"), {billNo})) {
            OpenRequisitionLine l;
            l.autoid = r.id(QStringLiteral("autoid"));
            l.store = store;
            // at() throws for a spid that is not among the generated goods.
            l.goods = goodsIndex(r.id(QStringLiteral("spid")));
            l.status = r.text(QStringLiteral("status")) == statusDamaged() ? 1 : 0;
            l.open = r.decimal(QStringLiteral("sl"));
            l.dj = r.decimal(QStringLiteral("dj"));
            l.cbj = r.decimal(QStringLiteral("cbj"));
            openLines_.push_back(l);
        }
    }
    int goodsIndex(qint64 id) const { return goodsIndex_.at(id); }
    void dropClosedRequisitionLines() {
        // Removes the fully drawn lines; this also shifts indexes, which is why it runs only
        // between batches.
        std::erase_if(openLines_, [](const OpenRequisitionLine& l) { return l.open <= Decimal(0); });
    }

    Tfm_DM& dm_;
    Options o_;
    std::mt19937_64 rng_;
    DocumentService svc_;
    Summary summary_;
    std::vector<qint64> stores_;
    std::vector<std::pair<qint64, QString>> employees_;
    std::vector<Goods> goods_;
    std::unordered_map<qint64, int> goodsIndex_;
    std::vector<Partner> suppliers_, customers_;
    // The model's stock per packed key; entries can stay at zero after being drawn down.
    std::unordered_map<uint64_t, Decimal> stock_;
    // One list per store, sized in documents() before any change.
    std::vector<std::vector<uint64_t>> inStock_;
    std::unordered_map<uint64_t, size_t> position_;
    std::vector<OpenRequisitionLine> openLines_;
    std::unordered_map<int, std::pair<QDate, int>> numbering_;
    QHash<QString, int> moneyNumbers_;
    static constexpr int kBatchesPerCheckpoint = 20;
    // First statistics refresh at 500 documents.
    qint64 nextStatistics_ = 500;
    double windowStart_ = 0, rate_ = 0;
    // −1 until the first progress call opens a rate window.
    qint64 windowLines_ = -1;
};

}  // namespace

// "host=... port=... user=... password=... dbname=..." (PostgreSQL) or a file path (SQLite).
bool parseTarget(const QString& text, ConnectionTarget& t) {
    // Text without '=' is taken as a SQLite file path and made absolute relative to the working
    // directory.
    if (!text.contains(QLatin1Char('='))) {
        t.engine = Engine::SQLite;
        t.sqliteFile = QFileInfo(text).absoluteFilePath();
        return true;
    }
    t.engine = Engine::PostgreSQL;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Every part must be key=value with a known key; one bad part rejects the whole text.
        // Example: "host=h sslmode=x dbname=d" returns false.
        if (eq < 0) return false;
        const QString k = part.left(eq).toLower(), v = part.mid(eq + 1);
        if (k == QLatin1String("host")) t.host = v;
        else if (k == QLatin1String("port")) t.port = v.toInt();
        else if (k == QLatin1String("user")) t.user = v;
        else if (k == QLatin1String("password")) t.password = v;
        else if (k == QLatin1String("dbname")) t.database = v;
        else return false;
    }
    // Host and dbname are required; user, password and port keep whatever t held if absent.
    return !t.host.isEmpty() && !t.database.isEmpty();
}

// Each call builds a fresh generator, so numbering, the stock model and the random sequence start
// again from the options' seed.
Summary generate(Tfm_DM& dm, const Options& options) { return Generator(dm, options).run(); }

}  // namespace lnjxc::gendata
