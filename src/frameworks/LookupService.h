#pragma once
#include "data/Database.h"
#include "data/Decimal.h"
#include "data/Vocabulary.h"
#include "frameworks/SqlFilter.h"

#include <QString>
#include <QStringList>

namespace lnjxc {

struct Session;

// A catalogue that pickers and lookups know, by its plain form name.
struct CatalogueInfo {
    QString formName;   // "fm_Employee"
    QString className;  // list form class, "Tfm_Employee"
    QString table;      // "tEmployee"
    QString typeColumn; // column tested by a type filter (duty, Prop), empty when none
    bool dictionary = false;
    bool freeText = false;  // a non-unique lookup may return the typed text (MustPick other than 1)
    bool tree = false;
};

// The catalogue of that form name (letter case ignored), or nullptr.
const CatalogueInfo* findCatalogue(const QString& formName);
const std::vector<CatalogueInfo>& catalogues();

// What a picker or lookup is restricted to.
struct PickFilter {
    QStringList types;  // allowed duties, goods kinds or partner types; empty admits all
    int dictKind = 0;   // fm_Dictionary: the kind (ccode, a TDictKind as stored)
    SqlFilter extra;    // fm_Dictionary: a further condition on the list's alias A

    static PickFilter ofTypes(const QStringList& t) { PickFilter f; f.types = t; return f; }
    static PickFilter ofKind(TDictKind kind, const SqlFilter& extraFilter = {}) {
        PickFilter f;
        f.dictKind = toInt(kind);
        f.extra = extraFilter;
        return f;
    }
    bool operator==(const PickFilter& o) const { return types == o.types && dictKind == o.dictKind && extra == o.extra; }
};

// The values a pick or lookup hands back.
struct ReferValues {
    TRecordId AutoID;     // none when nothing was chosen (or free text was accepted)
    QString Name;
    QString Code;
    Decimal Rate;         // employee: grade rate; dictionary entry: its price sfbz
    QString ChargeItem;   // dictionary entry: sfzx
};

// The rules of resolving typed text to a catalogue row, without any window.
class LookupService {
public:
    enum class Outcome {
        Resolved,    // `values` hold the result (unique match, empty text or free text)
        OpenPicker,  // the text is not unique: the picker must decide
        Failed,      // unknown form or failed read
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        ReferValues values;
        int matches = 0;
        QString message;  // Failed on a read: the read failure's notice
    };

    // `mustPick` 1: a text that is not unique goes to the picker; otherwise the
    // catalogues that allow it return the typed text as the name. The session
    // gives the technicians' grade rates.
    static Result lookup(Tfm_DM& dm, const Session& session, const QString& formName, const QString& text,
                         const PickFilter& filter, int mustPick);

    // The rows matching the text on code, name or pinyin initials (not stopped).
    static RowSet matches(Tfm_DM& dm, const CatalogueInfo& cat, const QString& trimmedText, const PickFilter& filter);

    // The values of a chosen row (nullptr: nothing chosen). `fromSelect` also
    // fills Code (employee code, goods class id).
    static ReferValues valuesOf(const Session& session, const CatalogueInfo& cat, const Row* row, bool fromSelect);

    // 1.0, or the login's GradeRateA/B/C for the exact letters A, B, C.
    static Decimal gradeRate(const Session& session, const QString& wxdj);
    // The charge kind reported when nothing was chosen.
    static QString defaultChargeItem() { return QStringLiteral("维修费"); }
};

}  // namespace lnjxc
