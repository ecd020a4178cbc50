// Answers of plain SQL over a database file, to check the query objects and panes against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jurnith {

// The first column of every row, as 64-bit integers; empty when the statement cannot run.
std::vector<std::int64_t> oracleIds(const std::string &path, const std::string &sql);
// The first two columns of every row, as pairs of integers.
std::vector<std::pair<std::int64_t, std::int64_t>> oraclePairs(const std::string &path,
                                                               const std::string &sql);
// The first column of the first row as text; empty when there is none.
std::string oracleText(const std::string &path, const std::string &sql);

} // namespace jurnith
