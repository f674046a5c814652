/*
 * Holds the ticket editors' lookup table and the SQL reads that go with it. Each binding ties an
 * editor and its column to a catalogue, partner types or a dictionary kind, a category flag, and
 * the actions for the button and for typed text. findLookup resolves a name against this table.
 * lookupFilter turns a binding and the ticket's goods category into a picker filter. The history
 * and partner queries feed the customer and telephone fills. Typed text always goes in as a bound
 * value, and contains-searches wrap the escaped text in % and add an ESCAPE clause.
 */
#include "service/TicketLookups.h"

#include "data/Database.h"
#include "frameworks/SqlFilter.h"

namespace lnjxc::service {

namespace {

// Goes after each LIKE ? built here, so that the backslash escapes written by escapeLike are read
// as escapes.
const QString kEscape = QStringLiteral(" ESCAPE '\\'");

// Text "ab" becomes "%ab%" once escaped. An empty text gives "%%", which matches every non-null
// value.
QString containsPattern(const QString& text) { return QLatin1Char('%') + SqlFilter::escapeLike(text) + QLatin1Char('%'); }

}  // namespace

// Used by the CusName binding, and built again on each call.
QStringList customerTypes() {
    return {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("我部下属部门")};
}

// Used by the BuyUnit binding. It shares three entries with the customer list and differs in one.
QStringList purchasePlaceTypes() {
    return {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("供应商"), QStringLiteral("我部下属部门")};
}

// Built once, on the first call, as a function-local static, so the returned reference and the
// pointers from findLookup stay valid for the rest of the program.
const std::vector<LookupBinding>& ticketLookups() {
    using B = ButtonAction;
    using T = TypedAction;
    const char* dict = "fm_Dictionary";
    // Rows follow the form's order. byCategory is true only for BXGZ, gzyy, wxcs and wxxm. Phone
    // alone has no catalogue and no button.
    static const std::vector<LookupBinding> list = {
        {"edt_CusName", "CusName", "fm_Units", 0, customerTypes(), false, B::Customer, T::Customer},
        {"edt_Phone", "Phone", "", 0, {}, false, B::None, T::Phone},
        {"edt_BuyUnit", "BuyUnit", "fm_Units", 0, purchasePlaceTypes(), false, B::Plain, T::Free},
        {"edt_spdl", "spdl", dict, 2, {}, false, B::Plain, T::Free},
        {"edt_sppp", "sppp", dict, 3, {}, false, B::Plain, T::Free},
        {"edt_BXGZ", "BXGZ", dict, 12, {}, true, B::Plain, T::Free},
        {"edt_xxly", "xxly", dict, 13, {}, false, B::Plain, T::Free},
        {"edt_fwxz", "fwxz", dict, 14, {}, false, B::Plain, T::Free},
        {"edt_fwfs", "fwfs", dict, 15, {}, false, B::Plain, T::Free},
        {"edt_yhlx", "yhlx", dict, 16, {}, false, B::Plain, T::Free},
        {"edt_gzyy", "gzyy", dict, 17, {}, true, B::Plain, T::Free},
        {"edt_wxcs", "wxcs", dict, 18, {}, true, B::Plain, T::Free},
        {"edt_cqyy", "cqyy", dict, 19, {}, false, B::Plain, T::Free},
        {"edt_wxxm", "wxxm", dict, 20, {}, true, B::AppendItem, T::ReplaceItem},
        {"edt_jjy", "jjy", "fm_Employee", 0, {}, false, B::Plain, T::MustPick},
        {"edt_shy", "shy", "fm_Employee", 0, {}, false, B::Plain, T::MustPick},
        {"edt_fhy", "fhy", "fm_Employee", 0, {}, false, B::Plain, T::MustPick},
        {"edt_jjdept", "jjdept", "fm_Dept", 0, {}, false, B::Plain, T::MustPick},
        {"edt_sycl", "sycl", "fm_Product", 0, {}, false, B::AppendGoods, T::Keep},
    };
    return list;
}

// A case-insensitive linear scan against either the editor or the column name, so "edt_bxgz" and
// "bxgz" both find the BXGZ row. The first match wins, and an unknown name gives nullptr.
const LookupBinding* findLookup(const QString& name) {
    for (const LookupBinding& b : ticketLookups())
        if (name.compare(QLatin1String(b.editor), Qt::CaseInsensitive) == 0 || name.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

SqlFilter categoryCondition(const QString& category) {
    const QString c = category.trimmed();
    // A blank or whitespace-only category adds no condition, so the picker lists the whole
    // dictionary kind.
    if (c.isEmpty()) return {};
    // Keeps entries whose spdl is null or empty, plus those whose spdl contains the trimmed
    // category. For example, "ab" keeps '' and 'xaby'.
    return SqlFilter(QStringLiteral("COALESCE(A.spdl,'')='' OR A.spdl LIKE ?") + kEscape, {containsPattern(c)});
}

// types and dictKind are always copied. extra is set only for bindings with byCategory, and even
// then stays empty for a blank category.
PickFilter lookupFilter(const LookupBinding& b, const QString& category) {
    PickFilter f;
    f.types = b.types;
    f.dictKind = b.kind;
    if (b.byCategory) f.extra = categoryCondition(category);
    return f;
}

bool hasTicketsOfCustomer(Tfm_DM& dm, const QString& cusName) {
    // An exact match on the trimmed name. LIMIT 1 stops at the first row, because only existence
    // is asked.
    return dm.exists(QStringLiteral("SELECT 1 FROM tService WHERE CusName = ? LIMIT 1"), {cusName.trimmed()});
}

bool hasTicketsOfPhone(Tfm_DM& dm, const QString& phone) {
    // A contains-match, unlike the customer check: typing "345" finds a stored "12345".
    return dm.exists(QStringLiteral("SELECT 1 FROM tService WHERE Phone LIKE ?") + kEscape + QStringLiteral(" LIMIT 1"), {containsPattern(phone.trimmed())});
}

RowSet historyRows(Tfm_DM& dm, const QString& field, const QString& value) {
    // The aliases are the names the history picker reads. Status picks one of three texts: no
    // dispatch time gives the first, wgflag 1 gives the second, anything else the third. HFFlag is
    // 1 when HF holds any text.
    static const QString select = QStringLiteral(
        "SELECT AutoID,BillNo,wxtype,CusName,Phone,Mobile,Address,BuyDate,BuyUnit,spdl,sppp,spxh,BXGZ AS bxgz,pgdate,jjdate AS jjDate,jjy,jjdept,"
        "wgdate,gzyy,wxcs,cqyy,sycl AS CL,fwy AS WXY,wxxm,memo,fhdate,xxly,fwfs,fwxz,"
        "CASE WHEN pgdate IS NULL THEN '接单未派工' WHEN COALESCE(wgflag,0)=1 THEN '派工已完工' ELSE '派工未完工' END AS Status,"
        "CASE WHEN COALESCE(HF,'')='' THEN 0 ELSE 1 END AS HFFlag,COALESCE(FZFlag,0) AS fzflag FROM tService WHERE ");
    // Newest intake first, with AutoID breaking ties between equal intake times.
    static const QString order = QStringLiteral(" ORDER BY jjdate DESC, AutoID DESC");
    const QString v = value.trimmed();
    // Any field other than "Phone" (compared case-insensitively) falls back to an exact CusName
    // match.
    if (field.compare(QLatin1String("Phone"), Qt::CaseInsensitive) == 0)
        return dm.rows(select + QStringLiteral("Phone LIKE ?") + kEscape + order, {containsPattern(v)});
    return dm.rows(select + QStringLiteral("CusName = ?") + order, {v});
}

RowSet historyCopy(Tfm_DM& dm, qint64 ticketId) {
    // Returns no rows when the ticket no longer exists.
    return dm.rows(QStringLiteral("SELECT CusName,Phone,Mobile,Address,BuyDate,BuyUnit,spdl,sppp,spxh,BuyQuatity,BuyPrice,InvoiceNo,BXCard,njm,wjm "
                                  "FROM tService WHERE AutoID = ?"),
                   {ticketId});
}

RowSet partnerById(Tfm_DM& dm, qint64 id) {
    return dm.rows(QStringLiteral("SELECT name,contact,mobile,phone,address FROM tUnit WHERE AutoID = ?"), {id});
}

RowSet partnersByPhone(Tfm_DM& dm, const QString& phone) {
    const QString p = containsPattern(phone.trimmed());
    // The same pattern is bound twice, once for each LIKE, so a match in either phone or mobile
    // counts. Rows come lowest AutoID first.
    return dm.rows(QStringLiteral("SELECT name,contact,mobile,phone,address FROM tUnit WHERE phone LIKE ?") + kEscape +
                       QStringLiteral(" OR mobile LIKE ?") + kEscape + QStringLiteral(" ORDER BY AutoID"),
                   {p, p});
}

}  // namespace lnjxc::service
