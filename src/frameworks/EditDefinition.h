#pragma once
#include "data/CodeGen.h"
#include "data/Vocabulary.h"
#include "frameworks/ListDefinition.h"
#include "frameworks/LookupService.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// The editor a field is shown in.
enum class FieldKind {
    Text,    // one line
    Memo,    // several lines, the whole width of the page
    Check,   // 1 / 0
    Choice,  // a fixed drop-down list of `items`
    Date,    // a date that may stay empty (NULL)
    Number,  // a Decimal, shown with `format`
    Lookup,  // a catalogue box: button opens the picker, typed text is looked up
};

// One field of an edit dialog, laid out as a label and its editor.
struct EditField {
    QString column;               // Lookup: the id column written (empty: none, the name is written)
    QString label;                // "员工编号：" (the label's buddy is the editor)
    FieldKind kind = FieldKind::Text;
    QString required;             // the refusal when the trimmed value is empty; empty: optional
    QStringList items;            // Choice
    QString format;               // Number: "0.00", "#.####"
    int scale = 4;                // Number: the column's decimal places
    QString catalogue;            // Lookup: the picker's form name ("fm_Dept")
    PickFilter filter;            // Lookup
    int mustPick = 1;             // Lookup: 1 a text that is not unique must be picked
    bool pickAppends = false;     // Lookup: a choice from the picker is appended ("a,b"); typed text replaces
    QString nameColumn;           // Lookup: the name shown (joined, never written) or written (a name column)
    bool readOnlyOnEdit = false;  // a code, once saved, is not changed
    bool hidden = false;          // the editor exists and is bound, but not shown
    QString objectName;           // default: "edt_" + the column shown

    // The column the editor shows: the name column of a lookup, else the column.
    const QString& shown() const { return kind == FieldKind::Lookup && !nameColumn.isEmpty() ? nameColumn : column; }
};

// How a new record is given its code.
struct CodeRule {
    enum class Kind {
        None,
        Next,   // the code after that of the row added last (GetNextCode)
        Child,  // the parent's id followed by the next `width` digits (GetNextChildCode)
    };
    Kind kind = Kind::None;
    QString column = QStringLiteral("code");
    QString orderField = QStringLiteral("autoid");  // Next: which row was added last
    QString copyTo;                                  // Child: a column that starts equal to the id ("code")
    int width = 3;                                   // Child: digits per level
    QString parentColumn = QStringLiteral("pid");    // Child: the column given the parent's key (0 at the top)

    static CodeRule next(const QString& column = QStringLiteral("code")) {
        CodeRule r;
        r.kind = Kind::Next;
        r.column = column;
        return r;
    }
    static CodeRule child(const QString& column = QStringLiteral("id"), const QString& copyTo = QStringLiteral("code")) {
        CodeRule r;
        r.kind = Kind::Child;
        r.column = column;
        r.copyTo = copyTo;
        return r;
    }
};

// A column that must not repeat (an employee, goods or partner code).
struct UniqueColumn {
    QString column;     // empty: not checked
    QString exists;     // adding: "对不起,该员工编码已存在!"
    QString duplicate;  // editing, another row has it: "对不起,该员工编码和已有编码重复!"
};

// Everything a catalogue edit dialog declares: the record source, the fields
// the shared builder lays out and binds, the checks before saving, the new
// record's code and defaults. Written with designated initializers, members in
// this order (see EditBase.h).
struct EditDefinition {
    // ---- the record: SELECT select FROM table A joins WHERE A.key=?
    QString table;
    QString select = QStringLiteral("A.*");
    std::vector<ListJoin> joins;
    QString key = QStringLiteral("AutoID");

    // ---- the page
    QString pageCaption;
    std::vector<EditField> fields;
    int layoutColumns = 1;  // label and editor pairs per row

    // ---- a new record and the checks
    std::vector<ColumnValue> defaults;  // values of a new row ({"stop", 0})
    CodeRule code;
    UniqueColumn unique;
    QString pinyinOf = QStringLiteral("name");  // the PY column follows this one while editing...
    QString pinyinTo = QStringLiteral("py");    // ...empty: no PY column

    QString selectSql() const;
    const EditField* field(const QString& column) const;
};

// The code proposed for a new record by the declared rule: the code after that
// of the row added last among the rows matching `scope`, or a tree node's id
// under `parent`. A rule of kind None proposes nothing.
CodeResult proposeCode(Tfm_DM& dm, const EditDefinition& def, const std::vector<ColumnValue>& scope = {},
                       TRecordId parent = {});

// Whether a value may be saved in the declared unique column: Free, already
// there when adding (Exists) or on another row when editing (Duplicate), or the
// check failed (Failed, `failure` holds the read-failure notice). The value is
// compared as the database compares codes (without regard to letter case).
enum class UniqueVerdict { Free, Exists, Duplicate, Failed };
UniqueVerdict checkUnique(Tfm_DM& dm, const EditDefinition& def, const QString& value, bool adding, TRecordId own,
                          QString* failure = nullptr);
// The notice for a verdict (empty for Free).
QString uniqueRefusal(const EditDefinition& def, UniqueVerdict verdict, const QString& failure = {});

}  // namespace lnjxc
