// LawSql: opening, closing and the shared helpers of the law-data query object.
#include "LawSql.h"

#include "Utf8Text.h"

namespace jurnith {

LawSql::LawSql()
    : lookup_(WorkBufferSize)
{
}

LawSql::~LawSql()
{
    terminateSQL();
}

bool LawSql::initSQL(const std::string &path, bool writable)
{
    return query_.open(path,
                       writable ? SqlConnection::Mode::ReadWrite : SqlConnection::Mode::ReadOnly);
}

void LawSql::terminateSQL()
{
    const QueryGuard lock(query_.mutex());
    lookup_.clear();
    query_.close();
}

const std::string &LawSql::joinName(std::string_view name, std::string_view nameSub)
{
    workBuffer_.assign(name);
    workBuffer_.append(nameSub);
    // Cut at a whole character, so the name never ends in half a UTF-8 sequence.
    if (workBuffer_.size() >= WorkBufferSize)
        workBuffer_.resize(utf8Prefix(workBuffer_, WorkBufferSize - 1).size());
    return workBuffer_;
}

const std::string &LawSql::joinName(const SqlStatement &statement, int nameColumn)
{
    return joinName(statement.columnText(nameColumn), statement.columnText(nameColumn + 1));
}

} // namespace jurnith
