// LawSql: opening, closing and the shared helpers of the law-data query object.
#include "LawSql.h"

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

void LawSql::interruptSQL()
{
    // Deliberately without the lock: it stops a statement another thread is running.
    query_.connection().interrupt();
}

const std::string &LawSql::joinName(std::string_view name, std::string_view nameSub)
{
    workBuffer_.assign(name);
    workBuffer_.append(nameSub);
    if (workBuffer_.size() >= WorkBufferSize)
        workBuffer_.resize(WorkBufferSize - 1);
    return workBuffer_;
}

const std::string &LawSql::joinName(const SqlStatement &statement, int nameColumn)
{
    return joinName(statement.columnText(nameColumn), statement.columnText(nameColumn + 1));
}

} // namespace jurnith
