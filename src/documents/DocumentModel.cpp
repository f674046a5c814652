/*
 * Holds one stock document of a given kind, with its header and lines, for a document form, and
 * carries out the form's toolbar and entry actions against the database. loadDocument reads the
 * header and lines into a staging vector, and documentReplaced moves them into the live lines.
 * edit, beforeSave, saveDocument, saved, approve and unapprove then run through the bill service,
 * and the kind's messages and DocumentRules decide what is refused. Line entry is a small state
 * machine over current_, lineState_, touched_ and snapshot_: a line is begun, edited, then posted
 * or cancelled, and an appended line left untouched is dropped. Every kind shares the tRKMaster
 * and tRKDetail tables and is told apart by BillType.
 */
#include "documents/DocumentModel.h"

#include "data/Database.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "documents/DocumentTexts.h"
#include "stock/BillNumbering.h"

#include <QHash>
#include <functional>

namespace lnjxc::documents {

namespace {

// Every kind reads its header with both store names and the partner's name;
// a kind shows the ones it has. Only documents of the form's kind are found.
const QString kHeaderSql = QStringLiteral(
    "SELECT A.*, B.name AS StoreName, C.name AS UnitName, D.name AS StoreName2, E.name AS LYR FROM tRKMaster A "
    "LEFT JOIN tBase B ON A.StoreID = B.AutoID LEFT JOIN tUnit C ON A.UnitID = C.AutoID "
    "LEFT JOIN tBase D ON A.StoreID2 = D.AutoID LEFT JOIN tEmployee E ON A.LYRID = E.AutoID WHERE A.AutoID = ? AND A.BillType = ?");
// Lines belong to their header through BillNo, not the header id. Ordering by autoid keeps the
// entry order.
const QString kLinesSql = QStringLiteral(
    "SELECT A.autoid, A.spid, A.sl, A.dj, A.je, A.status, A.memo, A.cbj, A.LYDetailID, A.kcsl, A.yksl, A.kcdj, "
    "B.code AS Code, B.name AS name, B.prop AS prop, B.spdl AS spdl, B.sppp AS sppp, B.spxh AS spxh, "
    "B.spdw AS spdw, B.sptm AS sptm FROM tRKDetail A LEFT JOIN tProduct B ON A.spid = B.AutoID "
    "WHERE A.BillNo = ? ORDER BY A.autoid");

// Builds a header from one row of the header query, including the joined names and the approver
// fields.
DocHeader headerOf(const Row& r) {
    DocHeader h;
    BillHeader& b = h.bill;
    b.AutoID = r.id(QStringLiteral("AutoID"));
    b.BillNo = r.text(QStringLiteral("BillNo"));
    b.dtDate = r.dateTime(QStringLiteral("dtDate"));
    b.OptName = r.text(QStringLiteral("OptName"));
    // A stored type this program does not know falls back to the purchase receipt.
    b.BillType = billTypeFromInt(r.integer(QStringLiteral("BillType"))).value_or(TBillType::btCG);
    b.StoreID = r.id(QStringLiteral("StoreID"));
    b.StoreID2 = r.id(QStringLiteral("StoreID2"));
    b.UnitID = r.id(QStringLiteral("UnitID"));
    b.LYRID = r.id(QStringLiteral("LYRID"));
    b.wply = r.text(QStringLiteral("wply"));
    b.Handler = r.text(QStringLiteral("Handler"));
    b.fkfs = r.text(QStringLiteral("fkfs"));
    b.memo = r.text(QStringLiteral("memo"));
    b.InvoiceNo = r.text(QStringLiteral("InvoiceNo"));
    b.SHXX = r.text(QStringLiteral("SHXX"));
    b.JJDH = r.text(QStringLiteral("JJDH"));
    b.yhe = r.decimal(QStringLiteral("yhe"));
    b.fkje = r.decimal(QStringLiteral("fkje"));
    b.zje = r.decimal(QStringLiteral("zje"));
    b.zsl = r.decimal(QStringLiteral("zsl"));
    b.wfje = r.decimal(QStringLiteral("wfje"));
    h.date = b.dtDate.date();
    h.StoreName = r.text(QStringLiteral("StoreName"));
    h.StoreName2 = r.text(QStringLiteral("StoreName2"));
    h.UnitName = r.text(QStringLiteral("UnitName"));
    h.LYR = r.text(QStringLiteral("LYR"));
    h.SHName = r.text(QStringLiteral("SHName"));
    h.SHDate = r.dateTime(QStringLiteral("SHDate"));
    // The row's UpdateTime as text is the version that edit compares and that a save must match.
    h.version = r.text(QStringLiteral("UpdateTime"));
    return h;
}

// The line query's columns, found once per load rather than once per line.
struct LineColumns {
    // With no column set, or a column missing from the query, the index is -1.
    explicit LineColumns(const Columns* c) {
        auto at = [c](const char* column) { return c ? c->indexOf(QLatin1String(column)) : -1; };
        autoid = at("autoid"), spid = at("spid"), status = at("status"), memo = at("memo"), LYDetailID = at("LYDetailID");
        sl = at("sl"), dj = at("dj"), je = at("je"), cbj = at("cbj"), kcsl = at("kcsl"), yksl = at("yksl"), kcdj = at("kcdj");
        Code = at("Code"), name = at("name"), prop = at("prop"), spdl = at("spdl"), sppp = at("sppp"), spxh = at("spxh");
        spdw = at("spdw"), sptm = at("sptm");
    }
    int autoid, spid, status, memo, LYDetailID, sl, dj, je, cbj, kcsl, yksl, kcdj, Code, name, prop, spdl, sppp, spxh, spdw, sptm;
};

// Text values of a line are trimmed when loaded, as putLineValue trims them when entered.
QString textAt(const Row& r, int i) { return r.value(i).toString().trimmed(); }

DocLine lineOf(const Row& r, const LineColumns& c) {
    DocLine l;
    BillLine& b = l.bill;
    l.autoid = r.value(c.autoid).toLongLong();
    b.spid = r.value(c.spid).toLongLong();
    b.sl = r.decimal(c.sl);
    b.dj = r.decimal(c.dj);
    b.je = r.decimal(c.je);
    b.status = textAt(r, c.status);
    b.memo = textAt(r, c.memo);
    b.cbj = r.decimal(c.cbj);
    b.LYDetailID = r.value(c.LYDetailID).toLongLong();
    b.kcsl = r.decimal(c.kcsl);
    b.yksl = r.decimal(c.yksl);
    b.kcdj = r.decimal(c.kcdj);
    l.Code = textAt(r, c.Code);
    l.Name = textAt(r, c.name);
    l.prop = textAt(r, c.prop);
    l.spdl = textAt(r, c.spdl);
    l.sppp = textAt(r, c.sppp);
    l.spxh = textAt(r, c.spxh);
    l.spdw = textAt(r, c.spdw);
    l.sptm = textAt(r, c.sptm);
    return l;
}

QVariant dec(Decimal d) { return QVariant::fromValue(d); }
// Ids of 0 or below become a null value, so an unset store or partner reaches reports and
// templates as empty rather than 0.
QVariant idValue(qint64 id) { return id > 0 ? QVariant(id) : QVariant(); }

using HeaderGetter = std::function<QVariant(const DocHeader&)>;
const QHash<QString, HeaderGetter>& headerGetters() {
    static const QHash<QString, HeaderGetter> g = [] {
        QHash<QString, HeaderGetter> m;
        // Keys are stored in lower case, and headerValue lowercases its argument, so lookups
        // ignore case ("dtdate" finds dtDate).
        auto put = [&m](const char* name, HeaderGetter f) { m.insert(QString::fromLatin1(name).toLower(), std::move(f)); };
        put("AutoID", [](const DocHeader& h) { return idValue(h.bill.AutoID); });
        put("BillNo", [](const DocHeader& h) { return QVariant(h.bill.BillNo); });
        // The date comes from the edited date, not bill.dtDate, and is given as the start of that
        // day.
        put("dtDate", [](const DocHeader& h) { return h.date.isValid() ? QVariant(h.date.startOfDay()) : QVariant(); });
        put("OptName", [](const DocHeader& h) { return QVariant(h.bill.OptName); });
        put("BillType", [](const DocHeader& h) { return QVariant(toInt(h.bill.BillType)); });
        put("StoreID", [](const DocHeader& h) { return idValue(h.bill.StoreID); });
        put("StoreID2", [](const DocHeader& h) { return idValue(h.bill.StoreID2); });
        put("UnitID", [](const DocHeader& h) { return idValue(h.bill.UnitID); });
        put("LYRID", [](const DocHeader& h) { return idValue(h.bill.LYRID); });
        put("wply", [](const DocHeader& h) { return QVariant(h.bill.wply); });
        put("Handler", [](const DocHeader& h) { return QVariant(h.bill.Handler); });
        put("fkfs", [](const DocHeader& h) { return QVariant(h.bill.fkfs); });
        put("memo", [](const DocHeader& h) { return QVariant(h.bill.memo); });
        put("InvoiceNo", [](const DocHeader& h) { return QVariant(h.bill.InvoiceNo); });
        put("SHXX", [](const DocHeader& h) { return QVariant(h.bill.SHXX); });
        put("JJDH", [](const DocHeader& h) { return QVariant(h.bill.JJDH); });
        put("yhe", [](const DocHeader& h) { return dec(h.bill.yhe); });
        put("fkje", [](const DocHeader& h) { return dec(h.bill.fkje); });
        put("zje", [](const DocHeader& h) { return dec(h.bill.zje); });
        put("zsl", [](const DocHeader& h) { return dec(h.bill.zsl); });
        put("wfje", [](const DocHeader& h) { return dec(h.bill.wfje); });
        put("StoreName", [](const DocHeader& h) { return QVariant(h.StoreName); });
        put("StoreName2", [](const DocHeader& h) { return QVariant(h.StoreName2); });
        put("UnitName", [](const DocHeader& h) { return QVariant(h.UnitName); });
        put("LYR", [](const DocHeader& h) { return QVariant(h.LYR); });
        put("SHName", [](const DocHeader& h) { return QVariant(h.SHName); });
        put("SHDate", [](const DocHeader& h) { return h.SHDate.isNull() ? QVariant() : QVariant(h.SHDate); });
        put("UpdateTime", [](const DocHeader& h) { return QVariant(h.version); });
        return m;
    }();
    return g;
}

}  // namespace

// Every kind uses the same master and detail tables. The family is told apart by the kind's
// BillType and numbered by the kind's numbering scheme.
DocumentModel::DocumentModel(Tfm_DM& dm, const Session& session, const DocumentKind& kind, DocumentPrompter& prompter, QObject* parent)
    : DocumentModelBase(dm, session, prompter, parent), kind_(kind), service_(dm),
      store_(dm, DocumentFamily{QStringLiteral("tRKMaster"), QStringLiteral("tRKDetail"), toInt(kind.kind), billNumbering(kind.kind), {}}) {}

QVariant DocumentModel::headerValue(const QString& field) const {
    const auto it = headerGetters().constFind(field.toLower());
    // A field with no getter gives an invalid QVariant.
    return it == headerGetters().constEnd() ? QVariant() : (*it)(header_);
}

// ---------------------------------------------------------------- loading

bool DocumentModel::loadDocument(qint64 id) {
    try {
        // Kept prepared: a form reads a document after every save, approval and step.
        const RowSet rs = dm().cached(kHeaderSql).rows({id, toInt(kind_.kind)});
        // An id of another kind, or one that no longer exists, finds no row because the query also
        // filters on BillType.
        if (rs.isEmpty()) return false;
        DocHeader h = headerOf(rs.first());
        const RowSet ls = dm().cached(kLinesSql).rows({h.bill.BillNo});
        const LineColumns columns(ls.columns().get());
        std::vector<DocLine> lines;
        lines.reserve(size_t(ls.size()));
        for (const Row& r : ls) lines.push_back(lineOf(r, columns));
        // header_ and the staged lines are assigned only after both queries have succeeded, so a
        // failed read leaves the previous document in place.
        header_ = std::move(h);
        loaded_ = std::move(lines);
        return true;
    } catch (const DbError& e) {
        // A database error is turned into LoadFailed carrying the program's read-failure text.
        throw LoadFailed{docText::readFailed(e)};
    }
}

void DocumentModel::clearDocument() {
    header_ = DocHeader();
    loaded_.clear();
}

// Lines read by loadDocument are shown only here. The staging vector is moved out and left empty.
void DocumentModel::documentReplaced() { replaceLines(std::move(loaded_)); }

void DocumentModel::replaceLines(std::vector<DocLine> lines) {
    // reshaping_ stays true between the reset signals so listeners can tell a wholesale change
    // from an edit. After the reset the cursor is on the first line, or -1 when there are none.
    reshaping_ = true;
    emit linesAboutToReset();
    lines_ = std::move(lines);
    current_ = lines_.empty() ? -1 : 0;
    lineState_ = LineState::Browse;
    touched_ = false;
    emit linesReset();
    reshaping_ = false;
}

// The current stock of every line, read once when editing starts.
void DocumentModel::fillCurrentStock() {
    // Nothing to read for a document with no lines or no store. The lines are those stored under
    // the bill number, not those on screen.
    if (lines_.empty() || header_.bill.StoreID <= 0) return;
    QHash<QPair<qint64, QString>, Decimal> stock;
    try {
        const RowSet rs = dm().rows(QStringLiteral("SELECT SPID, Status, sl FROM tStoreBalance WHERE StoreID = ? AND SPID IN "
                                                   "(SELECT spid FROM tRKDetail WHERE BillNo = ?)"),
                                    {header_.bill.StoreID, header_.bill.BillNo});
        // The balance is keyed by goods and condition, because one product can hold stock in
        // several conditions.
        for (const Row& r : rs) stock.insert({r.id(QStringLiteral("SPID")), r.text(QStringLiteral("Status"))}, r.decimal(QStringLiteral("sl")));
    } catch (const DbError& e) {
        // On a read error the operator is told and CurKC keeps its values. Editing still goes on.
        notice(docText::readFailed(e));
        return;
    }
    for (int i = 0; i < lineCount(); ++i)
        putLineValue(i, LineField::CurKC, dec(stock.value({lines_[size_t(i)].bill.spid, lines_[size_t(i)].bill.status.trimmed()})));
}

// ---------------------------------------------------------------- toolbar

void DocumentModel::startDocument(const QString& billNo, const QDate& date, const QString& operatorName) {
    // Clears everything from any previous document, including its id, so the next save adds a new
    // document.
    header_ = DocHeader();
    header_.bill.BillType = kind_.kind;
    header_.bill.OptName = operatorName;
    header_.bill.dtDate = date.startOfDay();
    header_.bill.BillNo = billNo;
    header_.date = date;
    // A new document carries no version, so its save is checked against none.
    editVersion_.clear();
}

bool DocumentModel::edit() {
    // Nothing happens while already entering, without the edit right, or with no document loaded.
    if (entering() || !hasRight(TRightOp::roEdit) || !needDocument()) return false;
    const qint64 id = header_.bill.AutoID;
    const BillOutcome o = service_.beginEdit(id);
    if (!o.ok) return refuse(o.message);
    // Versions are compared trimmed. A mismatch means another save happened after this document
    // was loaded.
    if (o.version.trimmed() != header_.version.trimmed()) {
        // Changed since it was loaded: the operator edits the document as it is now.
        if (!loadBill(TRecordId(id))) return false;
        // After reloading, the document may have been deleted or approved in the meantime. Each
        // case is refused with its own text.
        if (!hasDocument()) return refuse(docText::missing());
        if (approved()) return refuse(docText::approvedNoEdit());
    }
    // The version of the data shown: a save over a later change is refused.
    editVersion_ = header_.version;
    // The stock is read before markClean, so filling CurKC does not count as an unsaved change.
    fillCurrentStock();
    markClean();
    setMode(TOpenMode::Edit);
    return true;
}

bool DocumentModel::beforeSave() {
    // A line appended but never filled is not a line of the document.
    if (lineState_ == LineState::Insert && lineUntouched()) cancelLine();
    const BillHeader& h = header_.bill;
    // The checks run in the order of DocumentKind's refusal members. A kind that lacks a header
    // part skips that part's check.
    if (h.BillNo.trimmed().isEmpty()) return refuse(kind_.noNumber);
    if (!header_.date.isValid()) return refuse(docText::noDate());
    if (h.OptName.trimmed().isEmpty()) return refuse(docText::noOperator());
    if (idEmpty(h.StoreID)) return refuse(kind_.noStore);
    if (kind_.has(hpSecondStore) && idEmpty(h.StoreID2)) return refuse(kind_.noStore2);
    if (kind_.has(hpPartner) && idEmpty(h.UnitID)) return refuse(kind_.noPartner);
    if (kind_.has(hpPerson) && idEmpty(h.LYRID)) return refuse(kind_.noPerson);
    // A payment amount needs a method. A zero amount needs none.
    if (kind_.has(hpPayment) && !h.fkje.isZero() && h.fkfs.trimmed().isEmpty()) return refuse(kind_.payWithoutMethod);
    if (lines_.empty()) return refuse(kind_.noLines);
    // The line under the cursor is checked and posted first. A refusal there has already been
    // shown and focused.
    if (!postLine()) return false;
    // Every line passes the line checks, not only the one last edited: a
    // line changed by a store pass or loaded as stored is checked here too.
    for (int i = 0; i < lineCount(); ++i) {
        const LineRefusal r = kind_.rulesOrTemplate().checkLine(*this, i);
        if (r.text.isEmpty()) continue;
        // The first refused line becomes current and gets the focus, so the operator lands on it.
        current_ = i;
        notice(r.text);
        emit focusLine(i, r.focus);
        return false;
    }
    return true;
}

WriteOutcome DocumentModel::saveDocument() {
    BillHeader out = header_.bill;
    // The stored date is the start of the edited day. Any time held in dtDate is dropped.
    out.dtDate = header_.date.startOfDay();
    // Kinds without a payment box store 0 paid. hpPaidKept kinds keep the amount their rules set.
    if (!kind_.has(hpPayment) && !kind_.has(hpPaidKept)) out.fkje = Decimal(0);
    std::vector<BillLine> lines;
    lines.reserve(lines_.size());
    for (const DocLine& l : lines_) lines.push_back(l.bill);
    // The number, the row version and the approval state are checked inside the
    // save's transaction; its refusal is the program's text.
    return service_.save(out, lines, mode() == TOpenMode::Add ? BillMode::Add : BillMode::Edit, editVersion_);
}

void DocumentModel::saved(const WriteOutcome& o) {
    // Row kind_.autoApproveRow of the session's automatic-approval setting decides whether saving
    // is followed by approval.
    const bool autoApprove = session().AutoApprove(kind_.autoApproveRow);
    // With automatic approval, the approval's own message stands in for the saved message.
    if (!autoApprove) notice(docText::saved());
    header_.bill.AutoID = o.id;
    markSaved(TRecordId(o.id));
    setMode(TOpenMode::View);
    // A successful approval has already reloaded the document. Otherwise it is reloaded here, so
    // it is read exactly once.
    if (!(autoApprove && approveDocument())) loadBill(billId());
}

// Reads the stored state. It returns the service's message when the read fails, the missing text
// when the document is gone, and `refusal` when the approved flag differs from `approved`. Empty
// means go on.
QString DocumentModel::stateRefusal(qint64 id, bool approved, const QString& refusal) {
    const BillState s = service_.state(id);
    if (!s.ok) return s.message;
    if (!s.exists) return docText::missing();
    if (s.approved != approved) return refusal;
    return {};
}

// Only a document that is not approved may be deleted.
QString DocumentModel::refuseDelete(qint64 id) { return stateRefusal(id, false, docText::approvedNoDelete()); }

// Not offered while a document is being entered. saved() calls approveDocument directly, after
// switching to View.
bool DocumentModel::approve() { return !entering() && approveDocument(); }

bool DocumentModel::approveDocument() {
    if (!hasRight(TRightOp::roApprove) || !needDocument()) return false;
    const qint64 id = header_.bill.AutoID;
    // The stored state is read again rather than trusting the shown header, so a document approved
    // elsewhere is refused.
    if (const QString r = stateRefusal(id, false, docText::approvedAgain()); !r.isEmpty()) return refuse(r);
    if (const QString r = kind_.rulesOrTemplate().refuseApproval(*this); !r.isEmpty()) return refuse(r);
    // With the kind's automatic approval on, approving never asks.
    if (!session().AutoApprove(kind_.autoApproveRow) && !ask(docText::askApprove())) return false;
    // The operator's name is passed to the service as the approver.
    const BillOutcome o = service_.approve(id, session().OperatorName);
    if (!o.ok) return refuse(o.message);
    notice(docText::approvedOk());
    loadBill(TRecordId(id));
    return true;
}

bool DocumentModel::unapprove() {
    if (entering() || !hasRight(TRightOp::roUnapprove) || !needDocument()) return false;
    const qint64 id = header_.bill.AutoID;
    if (const QString r = stateRefusal(id, true, docText::notApproved()); !r.isEmpty()) return refuse(r);
    if (const QString r = kind_.rulesOrTemplate().refuseUnapproval(*this); !r.isEmpty()) return refuse(r);
    // Un-approval always asks, even when the kind approves automatically.
    if (!ask(docText::askUnapprove())) return false;
    const BillOutcome o = service_.unapprove(id);
    if (!o.ok) return refuse(o.message);
    notice(docText::unapprovedOk());
    loadBill(TRecordId(id));
    return true;
}

// ---------------------------------------------------------------- header entry

void DocumentModel::setBillNo(const QString& billNo) {
    // The number can be typed only for a new document. An edited document keeps its number, which
    // its lines are stored under.
    if (mode() != TOpenMode::Add) return;
    header_.bill.BillNo = billNo;
    changed();
}

void DocumentModel::setDate(const QDate& date) {
    if (!entering()) return;
    header_.date = date;
    changed();
}

// A store, second store or partner chosen in its box: the id is written, the name shown.
bool DocumentModel::choose(qint64& idField, QString& nameField, TRecordId id, const QString& name) {
    // Outside entry nothing is written and false is returned, so the kind's store and partner
    // hooks do not run.
    if (!entering()) return false;
    idField = id.value();
    // Choosing none clears the shown name as well as the id.
    nameField = id.isNone() ? QString() : name;
    changed();
    return true;
}

void DocumentModel::setStore(TRecordId id, const QString& name) {
    if (!entering()) return;
    // The kind sees the new store before it is written and may keep the old one. Only the first
    // store gets this check.
    if (!kind_.rulesOrTemplate().storeChanging(*this, id.value())) {
        // Re-emitted so the box goes back to the store that was kept.
        emit headerChanged();  // the box shows the store kept
        return;
    }
    if (choose(header_.bill.StoreID, header_.StoreName, id, name)) kind_.rulesOrTemplate().storeChosen(*this);
}

void DocumentModel::setStore2(TRecordId id, const QString& name) {
    if (choose(header_.bill.StoreID2, header_.StoreName2, id, name)) kind_.rulesOrTemplate().storeChosen(*this);
}

void DocumentModel::setPartner(TRecordId id, const QString& name) {
    if (choose(header_.bill.UnitID, header_.UnitName, id, name)) kind_.rulesOrTemplate().partnerChosen(*this);
}

// The person has no rules hook: only the id and name are written.
void DocumentModel::setPerson(TRecordId id, const QString& name) { choose(header_.bill.LYRID, header_.LYR, id, name); }

// Each setter writes one header member while entering and reports the change. Outside entry the
// call does nothing.
#define LNJXC_HEADER_SETTER(Fn, Type, Member) \
    void DocumentModel::Fn(Type value) {      \
        if (!entering()) return;              \
        header_.bill.Member = value;          \
        changed();                            \
    }
LNJXC_HEADER_SETTER(setHandler, const QString&, Handler)
LNJXC_HEADER_SETTER(setSource, const QString&, wply)
LNJXC_HEADER_SETTER(setPayMethod, const QString&, fkfs)
LNJXC_HEADER_SETTER(setDiscount, Decimal, yhe)
LNJXC_HEADER_SETTER(setPaid, Decimal, fkje)
LNJXC_HEADER_SETTER(setInvoiceNo, const QString&, InvoiceNo)
LNJXC_HEADER_SETTER(setMemo, const QString&, memo)
LNJXC_HEADER_SETTER(setContact, const QString&, SHXX)
LNJXC_HEADER_SETTER(setTicketNo, const QString&, JJDH)
#undef LNJXC_HEADER_SETTER

// ---------------------------------------------------------------- lines

QVariant DocumentModel::lineValue(int row, LineField f) const {
    // A row outside the lines gives an invalid value, as does LineField::None.
    if (row < 0 || row >= lineCount()) return {};
    const DocLine& l = lines_[size_t(row)];
    switch (f) {
    // An unset goods id reads as null, not 0.
    case LineField::spid: return idValue(l.bill.spid);
    case LineField::Code: return l.Code;
    case LineField::Name: return l.Name;
    case LineField::prop: return l.prop;
    case LineField::spdl: return l.spdl;
    case LineField::sppp: return l.sppp;
    case LineField::spxh: return l.spxh;
    case LineField::spdw: return l.spdw;
    case LineField::sptm: return l.sptm;
    case LineField::status: return l.bill.status;
    case LineField::CurKC: return dec(l.CurKC);
    case LineField::sl: return dec(l.bill.sl);
    case LineField::dj: return dec(l.bill.dj);
    case LineField::je: return dec(l.bill.je);
    case LineField::memo: return l.bill.memo;
    case LineField::cbj: return dec(l.bill.cbj);
    case LineField::kcsl: return dec(l.bill.kcsl);
    case LineField::yksl: return dec(l.bill.yksl);
    case LineField::kcdj: return dec(l.bill.kcdj);
    // Calculated on every read. For example, dj 12, kcdj 10 and sl 5 give 10.
    case LineField::TJCE: return dec((l.bill.dj - l.bill.kcdj) * l.bill.sl);
    case LineField::None: break;
    }
    return {};
}

void DocumentModel::putLineValue(int row, LineField f, const QVariant& v) {
    // Rows outside the lines are ignored without a signal.
    if (row < 0 || row >= lineCount()) return;
    DocLine& l = lines_[size_t(row)];
    if (isNumberField(f)) {
        // Each number field has one bit in `blank`, at its enum position: sl is 11, so its bit is
        // 2048. An invalid value sets the bit and any valid value clears it.
        const unsigned bit = 1u << unsigned(f);
        l.blank = v.isValid() ? l.blank & ~bit : l.blank | bit;
    }
    switch (f) {
    case LineField::spid: l.bill.spid = v.toLongLong(); break;
    // Text fields are trimmed, except the memo, which is kept as typed.
    case LineField::Code: l.Code = v.toString().trimmed(); break;
    case LineField::Name: l.Name = v.toString().trimmed(); break;
    case LineField::prop: l.prop = v.toString().trimmed(); break;
    case LineField::spdl: l.spdl = v.toString().trimmed(); break;
    case LineField::sppp: l.sppp = v.toString().trimmed(); break;
    case LineField::spxh: l.spxh = v.toString().trimmed(); break;
    case LineField::spdw: l.spdw = v.toString().trimmed(); break;
    case LineField::sptm: l.sptm = v.toString().trimmed(); break;
    case LineField::status: l.bill.status = v.toString().trimmed(); break;
    case LineField::CurKC: l.CurKC = decimalOf(v); break;
    case LineField::sl: l.bill.sl = decimalOf(v); break;
    case LineField::dj: l.bill.dj = decimalOf(v); break;
    case LineField::je: l.bill.je = decimalOf(v); break;
    case LineField::memo: l.bill.memo = v.toString(); break;
    case LineField::cbj: l.bill.cbj = decimalOf(v); break;
    case LineField::kcsl: l.bill.kcsl = decimalOf(v); break;
    case LineField::yksl: l.bill.yksl = decimalOf(v); break;
    case LineField::kcdj: l.bill.kcdj = decimalOf(v); break;
    case LineField::TJCE:  // calculated
    // Nothing is stored for TJCE or None, and no lineChanged is emitted.
    case LineField::None: return;
    }
    // Only the grid hears of the change. The kind's rules are run by the callers, setLineValue and
    // chooseGoods.
    emit lineChanged(row);
}

bool DocumentModel::isBlank(int row, LineField f) const {
    // Out-of-range rows report not blank.
    return row >= 0 && row < lineCount() && (lines_[size_t(row)].blank & (1u << unsigned(f))) != 0;
}

// On a database error the operator is told and nullopt is returned, so callers leave their values
// unchanged. readStock below behaves the same way.
std::optional<StockFigures> DocumentModel::readBalance(qint64 storeId, qint64 spid, const QString& status) {
    try {
        return service_.balance(storeId, spid, status);
    } catch (const DbError& e) {
        notice(docText::readFailed(e));
        return std::nullopt;
    }
}

std::optional<Decimal> DocumentModel::readStock(qint64 storeId, qint64 spid, const QString& status) {
    try {
        return service_.currentStock(storeId, spid, status);
    } catch (const DbError& e) {
        notice(docText::readFailed(e));
        return std::nullopt;
    }
}

// touched_ is set by setLineValue and chooseGoods and cleared when a line is posted, cancelled or
// replaced.
bool DocumentModel::lineUntouched() const { return !touched_; }

bool DocumentModel::moveToLine(int row) {
    if (row == current_) return true;
    // An appended line the operator left untouched is not posted, so its empty goods never trigger
    // the goods refusal.
    if (lineState_ == LineState::Insert && lineUntouched()) {
        // Leaving a line appended but never filled drops it.
        const int dropped = current_;
        cancelLine();
        // The dropped line is removed from the vector, so a target after it moves up one place.
        if (row > dropped) --row;
    } else if (!postLine()) {
        return false;
    }
    // A target outside the lines leaves no current line (-1).
    current_ = row >= 0 && row < lineCount() ? row : -1;
    return true;
}

bool DocumentModel::beginLine(int& row) {
    if (row < 0 || row >= lineCount()) return false;
    // `row` is passed by reference: after a move that dropped a fresh line it holds the target's
    // new index.
    if (row != current_) {
        if (!moveToLine(row)) return false;
        row = current_;
        if (row < 0) return false;
    }
    // The snapshot is taken at the first change only, so cancelLine restores the line as it was
    // before all of this round's changes.
    if (lineState_ == LineState::Browse) {
        snapshot_ = lines_[size_t(row)];
        lineState_ = LineState::Edit;
    }
    return true;
}

bool DocumentModel::mayAddLine() {
    if (!entering()) return false;
    if (const QString r = kind_.rulesOrTemplate().refuseNewLine(*this); !r.isEmpty()) return refuse(r);
    return true;
}

bool DocumentModel::appendLine() {
    // A kind whose lines come only from requisition lines never gets a typed line.
    if (!entering() || kind_.has(hpDrawn)) return false;
    // Asking again while on an untouched appended line keeps that line rather than adding a second
    // one.
    if (lineState_ == LineState::Insert && lineUntouched()) return true;  // already on a fresh line
    // The kind may refuse a new line, and the current line must post before another is added.
    if (!mayAddLine() || !postLine()) return false;
    DocLine l;
    l.bill.status = kind_.newLineStatus;
    // Quantity and price start blank, so the grid shows empty cells rather than 0.
    l.blank = (1u << unsigned(LineField::sl)) | (1u << unsigned(LineField::dj));
    const int row = lineCount();
    current_ = row;
    lineState_ = LineState::Insert;
    snapshot_ = l;
    touched_ = false;
    // reshaping_ is true around the insert signals, as in replaceLines. The cursor already points
    // at the new row when listeners hear of it.
    reshaping_ = true;
    emit lineAboutToBeInserted(row);
    lines_.push_back(l);
    emit lineInserted(row);
    reshaping_ = false;
    return true;
}

bool DocumentModel::setLineValue(int row, LineField field, const QVariant& value) {
    // The goods id is refused here: goods are set only through chooseGoods, which also reads the
    // product.
    if (!entering() || field == LineField::spid || field == LineField::None || !beginLine(row)) return false;
    // Copied so that a value too large for the columns can be undone, including any changes the
    // kind's rules made before throwing.
    const DocLine before = lines_[size_t(row)];
    try {
        putLineValue(row, field, value);
        kind_.rulesOrTemplate().lineChanged(*this, row, field);
    } catch (const ValueOutOfRange&) {
        // An amount beyond what the columns hold: the line keeps its values.
        lines_[size_t(row)] = before;
        emit lineChanged(row);
        return refuse(docText::outOfRange());
    }
    touched_ = true;
    touched();
    return true;
}

bool DocumentModel::chooseGoods(int row, TRecordId spid, GoodsFrom from) {
    if (!entering() || spid.isNone()) return false;
    // A row past the end means a new line is appended for the chosen goods.
    if (row < 0 || row >= lineCount()) {
        if (!appendLine()) return false;
        row = current_;
    } else if (!beginLine(row)) {
        return false;
    }
    const DocumentRules& rules = kind_.rulesOrTemplate();
    putLineValue(row, LineField::spid, spid.value());
    touched_ = true;
    touched();
    // The rules are run for spid before the product is read, so the stock for the goods and the
    // line's condition is fetched first.
    rules.lineChanged(*this, row, LineField::spid);
    QString sql = QStringLiteral("SELECT B.code AS Code, B.name AS name, B.prop AS prop, B.spdl AS spdl, B.sppp AS sppp, "
                                 "B.spxh AS spxh, B.spdw AS spdw, B.sptm AS sptm");
    // The price column is the kind's declared constant, never operator text.
    if (!kind_.priceColumn.isEmpty()) sql += QStringLiteral(", B.") + kind_.priceColumn;
    sql += QStringLiteral(" FROM tProduct B WHERE B.AutoID = ?");
    RowSet goods;
    try {
        goods = dm().rows(sql, {spid.value()});
    } catch (const DbError& e) {
        // When the product cannot be read the goods id stays on the line, without its code, name
        // or price.
        return refuse(docText::readFailed(e));
    }
    try {
        // A product that is not found gives an empty row to the rules.
        rules.fillGoods(*this, row, goods.isEmpty() ? Row() : goods.first());
    } catch (const ValueOutOfRange&) {
        notice(docText::outOfRange());  // the goods are chosen; the price stays to be typed
    }
    // After the picker the cursor goes to the quantity. After a typed code it goes to the
    // condition.
    emit focusLine(row, from == GoodsFrom::Picker ? LineField::sl : LineField::status);
    return true;
}

bool DocumentModel::postLine() {
    // With no line open, or no current line, there is nothing to check.
    if (lineState_ == LineState::Browse || current_ < 0) return true;
    const LineRefusal r = kind_.rulesOrTemplate().checkLine(*this, current_);
    if (!r.text.isEmpty()) {
        notice(r.text);
        emit focusLine(current_, r.focus);
        return false;
    }
    // Once posted, the line is back in Browse and its snapshot is no longer used.
    lineState_ = LineState::Browse;
    touched_ = false;
    return true;
}

// Drops a line. The cursor's line and state are settled first: whoever hears
// of the removal sees the document as it will be.
void DocumentModel::removeLineAt(int row) {
    // The cursor's state is settled before the removal signals are emitted.
    if (row == current_ && lineState_ != LineState::Browse) {
        lineState_ = LineState::Browse;
        touched_ = false;
    }
    if (current_ > row) --current_;
    else if (current_ == row) current_ = std::min(row, lineCount() - 2);
    // reshaping_ is true around the remove signals, as in replaceLines.
    reshaping_ = true;
    emit lineAboutToBeRemoved(row);
    lines_.erase(lines_.begin() + row);
    emit lineRemoved(row);
    reshaping_ = false;
}

void DocumentModel::cancelLine() {
    if (lineState_ == LineState::Browse || current_ < 0) return;
    if (lineState_ == LineState::Insert) {
        removeLineAt(current_);
    } else {
        // An edited line gets back the values it had when beginLine took the snapshot.
        lines_[size_t(current_)] = snapshot_;
        lineState_ = LineState::Browse;
        touched_ = false;
        emit lineChanged(current_);
    }
}

bool DocumentModel::deleteLine(int row) {
    if (!entering() || row < 0 || row >= lineCount()) return false;
    // Deleting a line always asks, and it counts as a change only once confirmed.
    if (!ask(docText::askDeleteLine())) return false;
    touched();
    removeLineAt(row);
    return true;
}

void DocumentModel::leaveLines() {
    if (lineState_ == LineState::Browse || current_ < 0) return;
    // A line with goods must pass its checks. If it is refused it stays open and the refusal is
    // shown. A line without goods is cancelled.
    if (lines_[size_t(current_)].bill.spid > 0) postLine();
    else cancelLine();
}

bool DocumentModel::takeLines(std::vector<DocLine> lines) {
    if (!entering()) return false;
    // The ids are cleared so the taken lines are stored as new lines of this document, not as
    // updates to rows of another.
    for (DocLine& l : lines) l.autoid = 0;  // lines of this document once saved
    // Reported as a change before the lines are replaced. replaceLines then clears touched_ and
    // leaves the cursor in Browse on the first line.
    touched();
    replaceLines(std::move(lines));
    return true;
}

Decimal DocumentModel::sum(LineField f) const {
    Decimal s;
    // Goes through lineValue, so the calculated TJCE can be summed like stored fields.
    for (int i = 0; i < lineCount(); ++i) s += decimalOf(lineValue(i, f));
    return s;
}

}  // namespace lnjxc::documents
