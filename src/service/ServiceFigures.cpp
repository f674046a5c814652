/*
 * Builds the service report figures as SQL over the tickets (tService), their commission shares
 * (tService_TC) and the stock documents (tRKMaster/tRKDetail), and hands them back as typed lines
 * or RowSets. Each report joins a SqlFilter made by completedIn from the completion days with its
 * own conditions, then appends that filter's SQL text and takes its bound values from the same
 * object, so the placeholders stay in step. commissionDetail relies on the ORDER BY to make each
 * employee's rows contiguous and closes every run with a subtotal line. The profit and requisition
 * reports add a computed decimal column after the read. writeRecording copies one stored recording
 * to a WAV file and reports the outcome in a RecordingFile instead of throwing.
 */
#include "service/ServiceFigures.h"

#include "data/Dialect.h"
#include "data/Messages.h"
#include "data/Vocabulary.h"
#include "queries/QueryCatalog.h"

#include <QDir>
#include <QFile>

namespace lnjxc::service {

namespace {

// An absent amount becomes an invalid QVariant, so the cell shows empty rather than 0.
QVariant money(const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(); }
// An invalid time becomes a null QVariant that still carries the QDateTime type, so the column
// keeps its type while the cell is empty.
QVariant when(const QDateTime& t) { return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QDateTime)); }
// Keeps NULL apart from 0, which Row::decimal alone does not do, since it reads null as 0.
std::optional<Decimal> optionalDecimal(const Row& r, const QString& c) {
    if (r.isNull(c)) return std::nullopt;
    return r.decimal(c);
}

// Completed tickets of the whole days [begin, end] (an empty date leaves its side open).
SqlFilter completedIn(const QDate& begin, const QDate& end) {
    // wgflag = 1 leaves out NULL as well (plainly written, the planner estimates it).
    SqlFilter f(QStringLiteral("A.wgflag = 1"), {});
    // The begin day is inclusive from its first instant.
    if (begin.isValid()) f.andWhere(QStringLiteral("A.wgdate >= ?"), {begin.startOfDay()});
    // The end day is counted whole: with end day D the condition is wgdate < start of D+1, so a
    // ticket completed at 23:59 on D is included.
    if (end.isValid()) f.andWhere(QStringLiteral("A.wgdate < ?"), {end.addDays(1).startOfDay()});
    return f;
}

// The staff of the filter: contained in the name, or the very name (and code).
SqlFilter staffOf(const CommissionFilter& f) {
    // A box holding only spaces counts as empty.
    const QString staff = f.staff.trimmed();
    // An empty box: every employee with a name (a pattern of "%%" would say
    // the same and mislead the planner into nested loops).
    if (!f.exactName && staff.isEmpty()) return SqlFilter(QStringLiteral("C.Name IS NOT NULL"), {});
    // The name only has to contain the text.
    if (!f.exactName) return SqlFilter::containsLiteral({QStringLiteral("C.Name")}, staff);
    SqlFilter s(QStringLiteral("C.Name = ?"), {staff});
    // The code is added only when it is given, which keeps two employees of the same name apart
    // when the drill passes one.
    if (!f.code.trimmed().isEmpty()) s.andWhere(QStringLiteral("C.Code = ?"), {f.code.trimmed()});
    return s;
}

// Inner joins give one row per share and drop tickets with no share rows. WHERE 1=1 lets every
// filter be appended with AND.
const QString kShares = QStringLiteral(" FROM tService A JOIN tService_TC B ON A.BillNo = B.BillNo JOIN tEmployee C ON B.EmpID = C.AutoID WHERE 1=1");

}  // namespace

// ---------------------------------------------------------------- commissions

std::vector<CommissionLine> commissionDetail(Tfm_DM& dm, const CommissionFilter& f) {
    // Both the completion-day condition and the staff condition apply, and the values list follows
    // the same order as the SQL.
    const SqlFilter where = completedIn(f.begin, f.end) + staffOf(f);
    // Ordering by code, then C.AutoID, keeps each employee's rows contiguous, which the grouping
    // loop below needs. The trailing A.AutoID and B.AutoID fix the order of rows that tie on time.
    const QString sql =
        QStringLiteral("SELECT C.AutoID AS EmpID, C.Code AS CODE, C.Name AS NAME, A.AutoID AS AutoID, A.BillNo AS BillNo, A.wxtype AS wxtype, "
                       "A.CusName AS CusName, A.Mobile AS Mobile, A.spdl AS spdl, A.sppp AS sppp, A.spxh AS spxh, A.BXGZ AS bxgz, "
                       "A.fwxz AS fwxz, A.fwfs AS fwfs, A.fwy AS fwy, A.gzyy AS gzyy, A.wxcs AS wxcs, A.sycl AS sycl, A.cqyy AS cqyy, "
                       "A.wgdate AS wgdate, A.wxxm AS wxxm, A.wxf AS wxf, A.wxtcbl AS wxtcbl, A.wxtcje AS wxtcje, A.clf AS clf, "
                       "A.cltcbl AS cltcbl, A.cltcje AS cltcje, A.qttcje AS qttcje, A.tchj AS tchj, B.tcxs AS tcxs, B.tcje AS tcje") +
        kShares + where.sql(dm.dialect()) +
        QStringLiteral(" ORDER BY ") + dm.dialect().orderBy(QStringLiteral("{text:C.Code}, C.AutoID, A.wgdate, A.AutoID, B.AutoID"));
    std::vector<CommissionLine> out;
    // 0 means no employee is open yet, so closeEmployee emits nothing before the first row.
    qint64 employee = 0;
    CommissionLine subtotal;
    // Pushes the open subtotal after that employee's ticket rows.
    auto closeEmployee = [&] {
        if (employee != 0) out.push_back(subtotal);
    };
    for (const Row& r : dm.rows(sql, where.values(), Fetch::Batched)) {
        const qint64 emp = r.id(QStringLiteral("EmpID"));
        // A change of EmpID closes the previous group. For example, rows for employees 5, 5, 9
        // produce 5's two lines, 5's subtotal, 9's line, and then 9's subtotal from the final
        // closeEmployee.
        if (emp != employee) {
            closeEmployee();
            employee = emp;
            subtotal = CommissionLine();
            subtotal.OrdFlag = 1;
            subtotal.CODE = r.text(QStringLiteral("CODE"));
            subtotal.NAME = r.text(QStringLiteral("NAME"));
            // The subtotal carries "小计" in the BillNo column and keeps AutoID 0.
            subtotal.BillNo = QStringLiteral("小计");
        }
        CommissionLine l;
        l.AutoID = r.id(QStringLiteral("AutoID"));
        l.CODE = r.text(QStringLiteral("CODE"));
        l.NAME = r.text(QStringLiteral("NAME"));
        l.BillNo = r.text(QStringLiteral("BillNo"));
        l.wxtype = r.text(QStringLiteral("wxtype"));
        l.CusName = r.text(QStringLiteral("CusName"));
        l.Mobile = r.text(QStringLiteral("Mobile"));
        l.spdl = r.text(QStringLiteral("spdl"));
        l.sppp = r.text(QStringLiteral("sppp"));
        l.spxh = r.text(QStringLiteral("spxh"));
        l.bxgz = r.text(QStringLiteral("bxgz"));
        l.fwxz = r.text(QStringLiteral("fwxz"));
        l.fwfs = r.text(QStringLiteral("fwfs"));
        l.fwy = r.text(QStringLiteral("fwy"));
        l.gzyy = r.text(QStringLiteral("gzyy"));
        l.wxcs = r.text(QStringLiteral("wxcs"));
        l.sycl = r.text(QStringLiteral("sycl"));
        l.cqyy = r.text(QStringLiteral("cqyy"));
        l.wxxm = r.text(QStringLiteral("wxxm"));
        l.wgdate = r.dateTime(QStringLiteral("wgdate"));
        l.wxf = optionalDecimal(r, QStringLiteral("wxf"));
        l.wxtcbl = optionalDecimal(r, QStringLiteral("wxtcbl"));
        l.wxtcje = optionalDecimal(r, QStringLiteral("wxtcje"));
        l.clf = optionalDecimal(r, QStringLiteral("clf"));
        l.cltcbl = optionalDecimal(r, QStringLiteral("cltcbl"));
        l.cltcje = optionalDecimal(r, QStringLiteral("cltcje"));
        l.qttcje = optionalDecimal(r, QStringLiteral("qttcje"));
        l.tchj = optionalDecimal(r, QStringLiteral("tchj"));
        l.tcxs = optionalDecimal(r, QStringLiteral("tcxs"));
        // Unlike the optional amounts, a null share reads as 0, so it always adds to the subtotal.
        l.tcje = r.decimal(QStringLiteral("tcje"));
        subtotal.tcje += l.tcje;
        out.push_back(std::move(l));
    }
    // Closes the last employee. With no rows, employee is still 0 and the result stays empty.
    closeEmployee();
    return out;
}

RowSet toRowSet(const std::vector<CommissionLine>& rows) {
    auto cols = std::make_shared<const Columns>(QStringList{
        QStringLiteral("RowNo"),  QStringLiteral("OrdFlag"), QStringLiteral("AutoID"), QStringLiteral("CODE"),   QStringLiteral("NAME"),
        QStringLiteral("BillNo"), QStringLiteral("wxtype"),  QStringLiteral("CusName"), QStringLiteral("Mobile"), QStringLiteral("spdl"),
        QStringLiteral("sppp"),   QStringLiteral("spxh"),    QStringLiteral("bxgz"),    QStringLiteral("fwxz"),   QStringLiteral("fwfs"),
        QStringLiteral("fwy"),    QStringLiteral("gzyy"),    QStringLiteral("wxcs"),    QStringLiteral("sycl"),   QStringLiteral("cqyy"),
        QStringLiteral("wgdate"), QStringLiteral("wxxm"),    QStringLiteral("wxf"),     QStringLiteral("wxtcbl"), QStringLiteral("wxtcje"),
        QStringLiteral("clf"),    QStringLiteral("cltcbl"),  QStringLiteral("cltcje"),  QStringLiteral("qttcje"), QStringLiteral("tchj"),
        QStringLiteral("tcxs"),   QStringLiteral("tcje")});
    std::vector<Row> out;
    out.reserve(rows.size());
    // RowNo runs 1..n over every line, subtotals included.
    qint64 n = 0;
    // AutoID 0, as on a subtotal, becomes a null cell.
    for (const CommissionLine& l : rows)
        out.emplace_back(cols, std::vector<QVariant>{++n, l.OrdFlag, l.AutoID ? QVariant(l.AutoID) : QVariant(), l.CODE, l.NAME, l.BillNo,
                                                     l.wxtype, l.CusName, l.Mobile, l.spdl, l.sppp, l.spxh, l.bxgz, l.fwxz, l.fwfs, l.fwy,
                                                     l.gzyy, l.wxcs, l.sycl, l.cqyy, when(l.wgdate), l.wxxm, money(l.wxf), money(l.wxtcbl),
                                                     money(l.wxtcje), money(l.clf), money(l.cltcbl), money(l.cltcje), money(l.qttcje),
                                                     money(l.tchj), money(l.tcxs), QVariant::fromValue(l.tcje)});
    return RowSet(cols, std::move(out));
}

// Sums each employee's shares with null counted as 0. The inner joins leave out employees who have
// no share in the period.
std::vector<CommissionTotal> commissionSummary(Tfm_DM& dm, const CommissionFilter& f) {
    const SqlFilter where = completedIn(f.begin, f.end) + staffOf(f);
    // The GROUP BY lists every selected column that is not aggregated, so the statement stays
    // valid on every dialect.
    const QString sql = QStringLiteral("SELECT C.AutoID AS EmpID, C.Code AS CODE, C.Name AS NAME, SUM(COALESCE(B.tcje, 0)) AS tcje") + kShares +
                        where.sql(dm.dialect()) + QStringLiteral(" GROUP BY C.AutoID, C.Code, C.Name ORDER BY ") +
                        dm.dialect().orderBy(QStringLiteral("{text:C.Code}, C.AutoID"));
    std::vector<CommissionTotal> out;
    for (const Row& r : dm.rows(sql, where.values()))
        out.push_back({r.id(QStringLiteral("EmpID")), r.text(QStringLiteral("CODE")), r.text(QStringLiteral("NAME")), r.decimal(QStringLiteral("tcje"))});
    return out;
}

RowSet toRowSet(const std::vector<CommissionTotal>& rows) {
    auto cols = std::make_shared<const Columns>(QStringList{QStringLiteral("EmpID"), QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("tcje")});
    std::vector<Row> out;
    out.reserve(rows.size());
    for (const CommissionTotal& t : rows) out.emplace_back(cols, std::vector<QVariant>{t.EmpID, t.CODE, t.NAME, QVariant::fromValue(t.tcje)});
    return RowSet(cols, std::move(out));
}

// ---------------------------------------------------------------- repair gross profit

Decimal repairProfitOf(const Row& t) {
    // Row::decimal reads a null column as 0, so a missing charge or cost simply drops out of the
    // sum.
    auto v = [&t](const char* c) { return t.decimal(QString::fromLatin1(c)); };  // null reads as 0
    // Example: sfhj 300, jsje 0, tchj 50, clcb 80, qtzc 10, fhyf 20 gives 300 + 0 − 50 − 80 − 10 −
    // 20 = 140.
    return v("sfhj") + v("jsje") - v("tchj") - v("clcb") - v("qtzc") - v("fhyf");
}

// `*values` receives the filter's values in placeholder order, and the caller must bind exactly
// them to the returned text.
QString repairProfitSql(const Dialect& dialect, const RepairProfitFilter& f, QVariantList* values) {
    // The caller's conditions over A are joined to the completion days.
    const SqlFilter where = completedIn(f.begin, f.end) + f.where;
    // The cost of every line of the consumption documents naming a ticket, approved or not.
    const QString cost = QStringLiteral("SELECT M.JJDH AS JJDH, SUM(") + dialect.mul(QStringLiteral("COALESCE(D.cbj, 0)"), QStringLiteral("COALESCE(D.sl, 0)")) +
                         QStringLiteral(") AS clcb FROM tRKMaster M JOIN tRKDetail D ON D.BillNo = M.BillNo WHERE M.BillType = ") +
                         QString::number(toInt(TBillType::btHY)) + QStringLiteral(" AND M.JJDH IS NOT NULL GROUP BY M.JJDH");
    *values = where.values();
    // The LEFT JOIN keeps tickets without consumption lines, whose clcb stays null. The bill type
    // in the cost subquery is a literal, so `*values` carries only the filter's values. Rows come
    // in order of intake (jjdate).
    return QStringLiteral(
               "SELECT A.AutoID AS AutoID, A.BillNo AS BillNo, A.wxtype AS wxtype, A.CusName AS CusName, A.Mobile AS Mobile, "
               "A.BuyUnit AS BuyUnit, A.spdl AS spdl, A.sppp AS sppp, A.spxh AS spxh, A.BXGZ AS BXGZ, A.xxly AS xxly, A.wgdate AS wgdate, "
               "A.fwxz AS fwxz, A.fwfs AS fwfs, A.yhlx AS yhlx, A.gzyy AS gzyy, A.wxcs AS wxcs, A.sycl AS sycl, A.cqyy AS cqyy, "
               "A.wxxm AS wxxm, A.fwy AS fwy, A.jszt AS jszt, A.jsje AS jsje, A.sfhj AS sfhj, A.tchj AS tchj, A.fhyf AS fhyf, "
               "A.qtzc AS qtzc, K.clcb AS clcb, A.memo AS memo, A.OptName AS OptName, A.wxf AS wxf, A.clf AS clf, A.smf AS smf, "
               "A.qtf AS qtf, A.wxtcje AS wxtcje, A.cltcje AS cltcje, A.qttcje AS qttcje FROM tService A LEFT JOIN (") +
           cost + QStringLiteral(") K ON K.JJDH = A.BillNo WHERE 1=1") + where.sql(dialect) + QStringLiteral(" ORDER BY A.jjdate, A.AutoID");
}

RowSet repairProfit(Tfm_DM& dm, const RepairProfitFilter& f) {
    QVariantList values;
    const QString sql = repairProfitSql(dm.dialect(), f, &values);
    // wxlr is computed per fetched row from the columns already read, so it never comes from the
    // database.
    return dm.rows(sql, values, Fetch::Batched).withDecimalColumn(QStringLiteral("wxlr"), [](const Row& r) -> std::optional<Decimal> {
        return repairProfitOf(r);
    });
}

// ---------------------------------------------------------------- requisition summaries

RowSet requisitionSummary(Tfm_DM& dm, RequisitionGrouping grouping, const SqlFilter& where, bool kindChosen) {
    // The choice of grouping decides the key columns, the GROUP BY and the order, which must agree
    // with one another.
    const bool byGoods = grouping == RequisitionGrouping::ByGoods;
    const QString ly = QString::number(toInt(TBillType::btLY)), hy = QString::number(toInt(TBillType::btHY)),
                  th = QString::number(toInt(TBillType::btTH));
    // Sums a column over the rows of one bill type only, counting null as 0 and every other type
    // as 0.
    auto of = [](const QString& kind, const char* value) {
        return QStringLiteral("SUM(CASE WHEN A.BillType = %1 THEN COALESCE(%2, 0) ELSE 0 END)").arg(kind, QLatin1String(value));
    };
    // Outstanding: requisitioned less consumed less returned, while no kind is chosen.
    const QString outstanding = kindChosen ? QStringLiteral("0")
                                           : QStringLiteral("SUM(CASE WHEN A.BillType IN (%1, %2) THEN -COALESCE(B.sl, 0) ELSE COALESCE(B.sl, 0) END)")
                                                 .arg(hy, th);
    const QString keys = byGoods ? QStringLiteral("B.spid AS spid, B.status AS status, C.Code AS SPCode, C.Name AS SPName, C.PY AS SPPY, "
                                                  "C.prop AS prop, C.spdl AS spdl, C.sppp AS sppp, C.spxh AS spxh, C.spdw AS spdw, F.Name AS TypeName")
                                 : QStringLiteral("E.AutoID AS Autoid, E.Code AS Code, E.Name AS Name, E.PY AS PY");
    // Must name every key column selected above, in the same grouping.
    const QString group = byGoods ? QStringLiteral("B.spid, B.status, C.Code, C.Name, C.PY, C.prop, C.spdl, C.sppp, C.spxh, C.spdw, F.Name")
                                  : QStringLiteral("E.AutoID, E.Code, E.Name, E.PY");
    const QString order = byGoods ? QStringLiteral("{text:C.Code}, B.spid, B.status") : QStringLiteral("{text:E.Code}, E.AutoID");
    // Example of sl with no kind chosen: requisitioned 10, consumed 6, returned 3 gives 10 − 6 − 3
    // = 1. Details missing from the LEFT JOINs count as 0 through COALESCE.
    const QString sql = QStringLiteral("SELECT ") + keys + QStringLiteral(", ") + of(ly, "B.sl") + QStringLiteral(" AS lysl, ") + of(hy, "B.sl") +
                        QStringLiteral(" AS hysl, ") + of(th, "B.sl") + QStringLiteral(" AS thsl, ") + outstanding + QStringLiteral(" AS sl, ") +
                        of(hy, "B.je") +
                        QStringLiteral(" AS je FROM tRKMaster A LEFT JOIN tRKDetail B ON A.BillNo = B.BillNo LEFT JOIN tProduct C ON B.spid = C.AutoID "
                                       "LEFT JOIN tBase D ON A.StoreID = D.AutoID LEFT JOIN tProductClass F ON C.TypeID = F.AutoID "
                                       "LEFT JOIN tEmployee E ON A.LYRID = E.AutoID WHERE 1=1") +
                        where.sql(dm.dialect()) + QStringLiteral(" GROUP BY ") + group + QStringLiteral(" ORDER BY ") + dm.dialect().orderBy(order);
    // dj averages the consumed amount je over the consumed quantity hysl, not over the
    // requisitioned quantity.
    return dm.rows(sql, where.values()).withDecimalColumn(QStringLiteral("dj"), [](const Row& r) {
        return queries::averagePrice(r.decimal(QStringLiteral("je")), r.decimal(QStringLiteral("hysl")));
    });
}

// ---------------------------------------------------------------- recordings

RecordingFile writeRecording(Tfm_DM& dm, qint64 id, const QString& folder, const QDateTime& now) {
    // state starts as Failed, so every early return that sets only a message reports a failure.
    RecordingFile out;
    RowSet rs;
    try {
        // A read error is turned into a message and not thrown.
        rs = dm.rows(QStringLiteral("SELECT Record FROM tRecord WHERE AutoID = ?"), {id});
    } catch (const DbError& e) {
        out.message = failure(Text::ReadFailed, e);
        return out;
    }
    // No tRecord row has this id.
    if (rs.isEmpty()) {
        out.state = RecordingFile::State::Missing;
        return out;
    }
    // The row exists but holds no recording, so nothing is written.
    if (rs.first().isNull(QStringLiteral("Record"))) {
        out.state = RecordingFile::State::Empty;
        return out;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        out.message = QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
        return out;
    }
    // The name resolves to the second, so a second write in the same second into the same folder
    // replaces the first file (Truncate).
    out.path = QDir(folder).filePath(QStringLiteral("tmp") + now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".wav"));
    QFile file(out.path);
    const QByteArray bytes = rs.first().value(QStringLiteral("Record")).toByteArray();
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        out.message = file.errorString();
        // The path is cleared so that a failed result never names a file to play.
        out.path.clear();
        return out;
    }
    out.state = RecordingFile::State::Written;
    return out;
}

}  // namespace lnjxc::service
