/*
 * Resolves text typed into a reference field to a catalogue row. A fixed table of catalogues is
 * searched by form name, ignoring case. lookup trims the text and queries non-stopped rows
 * matching on code, name or py, accepting a single match. With zero or several matches, free-text
 * catalogues take the typed text as the name unless mustPick is 1; otherwise the picker is asked
 * for. valuesOf turns a chosen row, or none, into the values handed back, taking employee grade
 * rates from the session.
 */
#include "frameworks/LookupService.h"

#include "data/Messages.h"
#include "data/Session.h"

namespace lnjxc {

const std::vector<CatalogueInfo>& catalogues() {
    // Fields follow CatalogueInfo's order: form name, class, table, type column, then the
    // dictionary, freeText and tree flags.
    static const std::vector<CatalogueInfo> list = {
        {QStringLiteral("fm_Dept"), QStringLiteral("Tfm_Dept"), QStringLiteral("tDepartment"), {}, false, false, true},
        {QStringLiteral("fm_ProductClass"), QStringLiteral("Tfm_ProductClass"), QStringLiteral("tProductClass"), {}, false, false, true},
        {QStringLiteral("fm_UnitClass"), QStringLiteral("Tfm_UnitClass"), QStringLiteral("tUnitClass"), {}, false, false, true},
        {QStringLiteral("fm_Employee"), QStringLiteral("Tfm_Employee"), QStringLiteral("tEmployee"), QStringLiteral("duty"), false, true, false},
        {QStringLiteral("fm_Product"), QStringLiteral("Tfm_Product"), QStringLiteral("tProduct"), QStringLiteral("Prop"), false, false, false},
        {QStringLiteral("fm_Units"), QStringLiteral("Tfm_Units"), QStringLiteral("tUnit"), QStringLiteral("Prop"), false, true, false},
        {QStringLiteral("fm_Dictionary"), QStringLiteral("Tfm_Dictionary"), QStringLiteral("tBase"), {}, true, true, false},
    };
    return list;
}

const CatalogueInfo* findCatalogue(const QString& formName) {
    const QString n = formName.trimmed();
    for (const CatalogueInfo& c : catalogues())
        if (c.formName.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

Decimal LookupService::gradeRate(const Session& s, const QString& wxdj) {
    const QString g = wxdj.trimmed();
    // Only exact capitals after trimming match; "a" or an empty grade gives a rate of 1.
    if (g == QLatin1String("A")) return s.GradeRateA;
    if (g == QLatin1String("B")) return s.GradeRateB;
    if (g == QLatin1String("C")) return s.GradeRateC;
    return Decimal(1);
}

RowSet LookupService::matches(Tfm_DM& dm, const CatalogueInfo& cat, const QString& trimmedText, const PickFilter& filter) {
    QString select;
    SqlFilter where;
    if (cat.dictionary) {
        // Dictionary entries also fetch their price and charge item, and are restricted to the
        // picker's dictKind.
        select = QStringLiteral("SELECT A.AutoID, A.name, A.sfbz, A.sfzx FROM tBase A WHERE 1=1");
        where.andWhere(QStringLiteral("A.ccode=?"), {filter.dictKind});
    } else if (cat.table == QLatin1String("tEmployee")) {
        // Employees also fetch wxdj, which valuesOf turns into the grade rate.
        select = QStringLiteral("SELECT A.AutoID, A.name, A.wxdj FROM tEmployee A WHERE 1=1");
    } else {
        select = QStringLiteral("SELECT A.AutoID, A.name FROM ") + cat.table + QStringLiteral(" A WHERE 1=1");
    }
    if (!cat.typeColumn.isEmpty()) where += SqlFilter::typeFilter(QStringLiteral("A.") + cat.typeColumn, filter.types);
    where.andWhere(QStringLiteral("COALESCE(A.stop,0)<>1"));
    where += SqlFilter::contains({QStringLiteral("A.code"), QStringLiteral("A.name"), QStringLiteral("A.py")}, trimmedText);
    // The picker's extra condition applies to dictionary lookups only.
    if (cat.dictionary) where += filter.extra;
    return dm.rows(select + where.sql(dm.dialect()), where.values());
}

ReferValues LookupService::valuesOf(const Session& session, const CatalogueInfo& cat, const Row* row, bool fromSelect) {
    ReferValues v;
    const bool employee = cat.table == QLatin1String("tEmployee");
    // With no row, employees still get rate 1 and dictionaries the default charge item.
    if (!row) {
        if (employee) v.Rate = Decimal(1);
        if (cat.dictionary) v.ChargeItem = defaultChargeItem();
        return v;
    }
    v.AutoID = TRecordId::fromVariant(row->value(QStringLiteral("AutoID")));
    v.Name = row->text(QStringLiteral("name"));
    if (employee) {
        v.Rate = gradeRate(session, row->text(QStringLiteral("wxdj")));
        // Code is filled only for a picker choice; lookup passes false, so a unique typed match
        // leaves it empty.
        if (fromSelect) v.Code = row->text(QStringLiteral("code"));
    }
    // Goods classes report their id column as the code.
    if (fromSelect && cat.table == QLatin1String("tProductClass")) v.Code = row->text(QStringLiteral("id"));
    if (cat.dictionary) {
        // Dictionary entries set Rate to their sfbz price.
        v.Rate = row->decimal(QStringLiteral("sfbz"));
        v.ChargeItem = row->text(QStringLiteral("sfzx"));
    }
    return v;
}

LookupService::Result LookupService::lookup(Tfm_DM& dm, const Session& session, const QString& formName,
                                            const QString& text, const PickFilter& filter, int mustPick) {
    Result r;
    const CatalogueInfo* cat = findCatalogue(formName);
    // Unknown form: the outcome stays Failed and no message is set.
    if (!cat) return r;
    const QString t = text.trimmed();
    // Blank text resolves at once with empty values and no query.
    if (t.isEmpty()) {
        r.outcome = Outcome::Resolved;
        return r;
    }
    try {
        const RowSet rows = matches(dm, *cat, t, filter);
        // Counts every row found, including when several force the picker.
        r.matches = rows.size();
        if (rows.size() == 1) {
            r.outcome = Outcome::Resolved;
            const Row only = rows.first();
            r.values = valuesOf(session, *cat, &only, false);
            return r;
        }
    } catch (const DbError& e) {
        // Nothing is chosen; a caller that speaks to the operator shows why.
        r.message = failure(Text::ReadFailed, e);
        // A failed read returns Failed with the notice, before freeText is considered.
        return r;
    }
    // Zero or several matches. A free-text catalogue takes the trimmed text as the name, with
    // default values and no AutoID. E.g. fm_Employee with mustPick 0 and two matches gives Name =
    // text and Rate 1.
    if (cat->freeText && mustPick != 1) {
        r.outcome = Outcome::Resolved;
        r.values = valuesOf(session, *cat, nullptr, false);
        r.values.Name = t;
        return r;
    }
    // Everything else, including zero matches when mustPick is 1, goes to the picker.
    r.outcome = Outcome::OpenPicker;
    return r;
}

}  // namespace lnjxc
