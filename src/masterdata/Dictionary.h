#pragma once
// The dictionary (tBase): its kinds, the list and dialog declarations and the
// rules of built-in and stopped entries.
#include "data/Vocabulary.h"
#include "frameworks/EditDefinition.h"
#include "frameworks/ListDefinition.h"

#include <vector>

namespace lnjxc {


struct DictKindInfo {
    TDictKind kind;
    QString name;  // "仓库设置"
};
// The kinds the dictionary list offers, in the order of its selector.
const std::vector<DictKindInfo>& dictionarySelectorKinds();
// The position of a kind in the selector; -1 when the selector does not offer it.
int dictionarySelectorIndex(int kind);
// The name of any kind ("商品大类"); empty for a kind the program does not know.
QString dictionaryKindName(int kind);
// Kinds whose entries name the goods categories they apply to (spdl).
bool dictionaryKindHasCategories(int kind);
// Kinds whose entries carry a price (sfbz).
bool dictionaryKindHasPrice(int kind);

// stop 2: delivered with the database; cannot be edited or deleted.
constexpr int kBuiltInStop = 2;

const ListDefinition& dictionaryList();
const EditDefinition& dictionaryEdit();
// A store (kind 1) named by a document or a stock balance cannot be deleted.
const std::vector<UsageCheck>& storeUsage();

// The refusals of the dictionary list.
QString dictionaryNoKind();
QString dictionaryNoData();
QString builtInEditRefusal(const QString& code, const QString& name);
QString builtInDeleteRefusal(const QString& code, const QString& name);
QString stoppedDeleteRefusal();
// The report variable 字典类别: the kind's name as an SQL string literal.
QString dictionaryKindVariable(const QString& kindName);

}  // namespace lnjxc
