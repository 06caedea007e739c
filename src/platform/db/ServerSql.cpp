#include "platform/db/ServerSql.h"

#include <algorithm>
#include <cctype>

namespace db {

namespace {

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool sameWord(const std::string& word, const char* upper)
{
    const std::string l = lower(upper);
    return lower(word) == l;
}

// Where the literal, quoted name or comment starting at `i` ends (one past it).
size_t skipQuoted(const std::string& s, size_t i)
{
    const char q = s[i];
    for (size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] != q) continue;
        if (j + 1 < s.size() && s[j + 1] == q) {
            ++j;  // a doubled quote stays inside
            continue;
        }
        return j + 1;
    }
    return s.size();
}

size_t skipComment(const std::string& s, size_t i)
{
    if (s.compare(i, 2, "--") == 0) {
        const size_t end = s.find('\n', i);
        return end == std::string::npos ? s.size() : end;
    }
    const size_t end = s.find("*/", i + 2);
    return end == std::string::npos ? s.size() : end + 2;
}

bool startsComment(const std::string& s, size_t i)
{
    return s.compare(i, 2, "--") == 0 || s.compare(i, 2, "/*") == 0;
}

// Where the operand that ends at `end` of the translated text `t` starts: a name (qualified
// or quoted), a parameter, a literal, or a bracket with the call it belongs to.
size_t operandStart(const std::string& t, size_t end)
{
    size_t start = end;
    if (start > 0 && t[start - 1] == ')') {
        for (int depth = 0; start > 0;) {
            const char c = t[--start];
            if (c == ')') ++depth;
            if (c == '(' && --depth == 0) break;
        }
    } else if (start > 0 && (t[start - 1] == '\'' || t[start - 1] == '"')) {
        const char q = t[start - 1];
        start = t.rfind(q, start - 2);
        if (start == std::string::npos) start = 0;
    }
    while (start > 0 && (isWordChar(t[start - 1]) || t[start - 1] == '.' || t[start - 1] == '$' || t[start - 1] == '"')) {
        if (t[start - 1] == '"') {
            const size_t open = t.rfind('"', start - 2);
            start = open == std::string::npos ? 0 : open;
        } else {
            --start;
        }
    }
    return start;
}

// `x COLLATE NOCASE` as the server runs it: the file engine folds ASCII letters alone, and
// so does lower() under the "C" collation, whatever the database's own. A comparison folds
// both its sides. `t` is the text translated so far, ending with the operand.
void foldAsciiCase(std::string& t)
{
    const auto fold = [&t](size_t end) {
        const size_t tail = end;
        while (end > 0 && std::isspace(static_cast<unsigned char>(t[end - 1]))) --end;
        const size_t start = operandStart(t, end);
        const std::string operand = t.substr(start, end - start);
        t = t.substr(0, start) + "lower(" + operand + " COLLATE \"C\")" + t.substr(end, tail - end) + t.substr(tail);
        return start;
    };
    // The space before COLLATE goes: what follows NOCASE brings its own.
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    size_t before = fold(t.size());
    while (before > 0 && std::isspace(static_cast<unsigned char>(t[before - 1]))) --before;
    // A comparison's operator: one or two of '<', '>', '=', '!'.
    size_t op = before;
    while (op > 0 && before - op < 2 && std::string("<>=!").find(t[op - 1]) != std::string::npos) --op;
    if (op < before) fold(op);
}

// The matching close of the bracket at `open`, and the number of commas at its own depth.
size_t matchingClose(const std::string& s, size_t open, int* commas)
{
    int depth = 0;
    *commas = 0;
    for (size_t i = open; i < s.size();) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            i = skipQuoted(s, i);
            continue;
        }
        if (startsComment(s, i)) {
            i = skipComment(s, i);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
        if (c == ',' && depth == 1) ++*commas;
        ++i;
    }
    return std::string::npos;
}

size_t skipSpace(const std::string& s, size_t i)
{
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (startsComment(s, i)) {
            i = skipComment(s, i);
        } else {
            break;
        }
    }
    return i;
}

// Words that, right after a table in FROM, start the next clause rather than name the table.
bool startsClause(const std::string& word)
{
    static const char* const clauses[] = {"WHERE", "ORDER", "GROUP", "JOIN",      "INNER",  "LEFT",   "RIGHT",
                                          "FULL",  "CROSS", "ON",    "LIMIT",     "UNION",  "HAVING", "EXCEPT",
                                          "INTERSECT", "NATURAL", "WINDOW", "USING", "OFFSET", "RETURNING"};
    return std::any_of(std::begin(clauses), std::end(clauses), [&](const char* c) { return sameWord(word, c); });
}

const char StagedMarker = '\x01';

// Whether a '+' written after `t` stands before an operand rather than between two: after an
// opening bracket, a comma, an operator or a keyword.
bool unaryAt(const std::string& t, const std::string& previousWord)
{
    size_t at = t.size();
    while (at > 0 && std::isspace(static_cast<unsigned char>(t[at - 1]))) --at;
    if (at == 0) return true;
    const char last = t[at - 1];
    if (last == ')' || last == '\'' || last == '"') return false;
    if (isWordChar(last)) {
        static const char* const keywords[] = {"AND", "OR", "NOT", "WHERE", "ON", "SELECT", "WHEN", "THEN", "ELSE",
                                               "BY", "SET", "IN", "IS", "HAVING", "RETURNING"};
        return std::any_of(std::begin(keywords), std::end(keywords), [&](const char* k) { return sameWord(previousWord, k); }) &&
               t.compare(at - previousWord.size(), previousWord.size(), previousWord) == 0;
    }
    return true;
}

// A temporary table of a run, as the server takes it: whole numbers 64-bit and reals double
// (the file engine's INTEGER holds any), and a `rowid` that orders its rows as the file
// engine's does, or that is its integer key where it has one.
std::string serverTempTable(const std::string& t)
{
    const size_t open = t.find('(');
    int commas = 0;
    const size_t close = open == std::string::npos ? open : matchingClose(t, open, &commas);
    if (close == std::string::npos) return t;
    std::string columns;
    std::string key;
    std::string lastName;
    for (size_t i = open + 1; i < close;) {
        if (!isWordStart(t[i])) {
            columns += t[i++];
            continue;
        }
        size_t end = i;
        while (end < close && isWordChar(t[end])) ++end;
        const std::string word = t.substr(i, end - i);
        const std::string next = t.substr(skipSpace(t, end), 7);
        if (sameWord(word, "INTEGER") || sameWord(word, "INT")) {
            columns += "BIGINT";
            if (sameWord(next, "PRIMARY")) key = lastName;
        } else if (sameWord(word, "REAL")) {
            columns += "DOUBLE PRECISION";
        } else {
            columns += word;
        }
        lastName = word;
        i = end;
    }
    const std::string rowid = key.empty() ? ", rowid BIGINT GENERATED BY DEFAULT AS IDENTITY"
                                          : ", rowid BIGINT GENERATED ALWAYS AS (" + key + ") STORED";
    return t.substr(0, open + 1) + columns + rowid + t.substr(close);
}

bool createsTempTable(const std::string& sql)
{
    size_t i = skipSpace(sql, 0);
    std::string words;
    for (int n = 0; n < 3 && i < sql.size(); ++n) {
        size_t end = i;
        while (end < sql.size() && isWordChar(sql[end])) ++end;
        words += lower(sql.substr(i, end - i)) + " ";
        i = skipSpace(sql, end);
    }
    return words == "create temp table " || words == "create temporary table ";
}

}  // namespace

ServerSql toServerSql(const std::string& sql)
{
    ServerSql out;
    std::string& t = out.text;
    t.reserve(sql.size() + 16);
    auto parameter = [&out](const std::string& name) {
        const auto at = std::find(out.parameters.begin(), out.parameters.end(), name);
        if (at != out.parameters.end()) return int(at - out.parameters.begin()) + 1;
        out.parameters.push_back(name);
        return int(out.parameters.size());
    };
    std::string previousWord;
    std::vector<size_t> unnamedSubqueries;  // where a subquery in FROM ends without a name
    // The file engine sorts NULL before every value, the server after: each ORDER BY term says
    // where its NULLs go. The lists being read, innermost last, by the bracket depth they are at.
    struct OrderList {
        int depth;
        bool descending = false, placed = false;
    };
    std::vector<OrderList> orders;
    int depth = 0;
    const auto endTerm = [&](bool spaced) {
        OrderList& o = orders.back();
        if (!o.placed) t += std::string(spaced ? " " : "") + (o.descending ? "NULLS LAST" : "NULLS FIRST") + (spaced ? "" : " ");
        o.descending = o.placed = false;
    };
    const auto inOrderList = [&] { return !orders.empty() && orders.back().depth == depth; };
    // The word at `at` (after any space), empty when none starts there.
    auto wordAt = [&sql](size_t at) {
        at = skipSpace(sql, at);
        size_t end = at;
        while (end < sql.size() && isWordChar(sql[end])) ++end;
        return std::pair<std::string, size_t>(sql.substr(at, end - at), end);
    };
    // Where the operand that a case-blind comparison folds on its right ends (0: none pending).
    size_t foldEnds = 0;
    for (size_t i = 0; i < sql.size();) {
        if (foldEnds && i >= foldEnds) {
            t += " COLLATE \"C\")";
            foldEnds = 0;
        }
        const char c = sql[i];
        if (c == '(' && (sameWord(previousWord, "FROM") || sameWord(previousWord, "JOIN"))) {
            // The server names every subquery in FROM; the file engine lets it go unnamed.
            int commas = 0;
            const size_t close = matchingClose(sql, i, &commas);
            const std::string first = wordAt(i + 1).first;
            if (close != std::string::npos && (sameWord(first, "SELECT") || sameWord(first, "WITH"))) {
                const std::string next = wordAt(close + 1).first;
                if (next.empty() || startsClause(next)) unnamedSubqueries.push_back(close);
            }
            previousWord.clear();
            t += c;
            ++depth;
            ++i;
        } else if (c == '(') {
            t += c;
            ++depth;
            ++i;
        } else if (c == ')') {
            if (inOrderList()) {
                endTerm(true);
                orders.pop_back();
            }
            --depth;
            t += c;
            if (std::find(unnamedSubqueries.begin(), unnamedSubqueries.end(), i) != unnamedSubqueries.end()) {
                t += " AS subquery";
                t += std::to_string(i);
            }
            ++i;
        } else if ((c == ',' || c == ';') && inOrderList()) {
            endTerm(true);
            if (c == ';') orders.pop_back();
            t += c;
            ++i;
        } else if (c == '\'') {
            const size_t end = skipQuoted(sql, i);
            t.append(sql, i, end - i);
            i = end;
        } else if (c == '"') {
            const size_t end = skipQuoted(sql, i);
            const std::string inside = sql.substr(i + 1, end - i - 2);
            out.spellings.emplace(lower(inside), inside);
            t += '"';
            t += lower(inside);
            t += '"';
            i = end;
        } else if (startsComment(sql, i)) {
            const size_t end = skipComment(sql, i);
            t.append(sql, i, end - i);
            i = end;
        } else if ((c == ':' || c == '@') && i + 1 < sql.size() && isWordStart(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != ':')) {
            size_t end = i + 1;
            while (end < sql.size() && isWordChar(sql[end])) ++end;
            t += '$';
            t += std::to_string(parameter(std::string(1, ':').append(sql, i + 1, end - i - 1)));
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && (i == 0 || (!isWordChar(sql[i - 1]) && sql[i - 1] != '.'))) {
            size_t end = i;
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) ++end;
            const bool whole = end >= sql.size() || (sql[end] != '.' && !isWordChar(sql[end]));
            // The server multiplies two small whole numbers in 32 bits; the file engine in 64.
            size_t before = t.size();
            while (before > 0 && std::isspace(static_cast<unsigned char>(t[before - 1]))) --before;
            const size_t after = skipSpace(sql, end);
            const bool multiplied = (before > 0 && t[before - 1] == '*') || (after < sql.size() && sql[after] == '*');
            if (whole && multiplied) {
                t += "CAST(";
                t.append(sql, i, end - i);
                t += " AS BIGINT)";
            } else {
                t.append(sql, i, end - i);
            }
            i = end;
        } else if (c == '+' && unaryAt(t, previousWord) && skipSpace(sql, i + 1) < sql.size() &&
                   (isWordStart(sql[skipSpace(sql, i + 1)]) || sql[skipSpace(sql, i + 1)] == '"')) {
            // The file engine's "+column" keeps its planner off the column's index (the
            // statement is driven from another table). The server's planner is kept off it as
            // well by an expression of the column alone; a bare column it would look up by its
            // statistics, which lag behind rows written a moment ago.
            const size_t from = skipSpace(sql, i + 1);
            size_t end = from;
            while (end < sql.size() && (isWordChar(sql[end]) || sql[end] == '.' || sql[end] == '"')) {
                if (sql[end] == '"') {
                    end = sql.find('"', end + 1);
                    if (end == std::string::npos) end = sql.size() - 1;
                }
                ++end;
            }
            const std::string operand = toServerSql(sql.substr(from, end - from)).text;
            t += "COALESCE(" + operand + ", " + operand + ")";
            previousWord.clear();
            i = end;
        } else if (c == '=' && i + 1 < sql.size() && sql[i + 1] == '=') {
            t += '=';
            i += 2;
        } else if (isWordStart(c) && (i == 0 || !isWordChar(sql[i - 1]))) {
            size_t end = i;
            while (end < sql.size() && isWordChar(sql[end])) ++end;
            const std::string word = sql.substr(i, end - i);
            if (sameWord(word, "COLLATE")) {
                const auto [next, nextEnd] = wordAt(end);
                if (sameWord(next, "NOCASE")) {
                    foldAsciiCase(t);
                    i = nextEnd;
                    // A comparison after it ("c COLLATE NOCASE > :v") folds its right side too.
                    size_t op = skipSpace(sql, i), opEnd = op;
                    while (opEnd < sql.size() && opEnd - op < 2 && std::string("<>=!").find(sql[opEnd]) != std::string::npos)
                        ++opEnd;
                    const size_t from = skipSpace(sql, opEnd);
                    if (opEnd > op && from < sql.size()) {
                        size_t to = from;
                        if (sql[from] == '\'' || sql[from] == '"') {
                            to = skipQuoted(sql, from);
                        } else {
                            if (sql[to] == ':' || sql[to] == '@') ++to;
                            while (to < sql.size() && (isWordChar(sql[to]) || sql[to] == '.')) ++to;
                        }
                        if (to > from) {
                            t += " " + sql.substr(op, opEnd - op) + " lower(";
                            i = from;
                            foldEnds = to;
                        }
                    }
                    continue;
                }
            }
            out.spellings.emplace(lower(word), word);
            if (inOrderList()) {
                static const char* const ends[] = {"LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT", "FOR", "RETURNING"};
                if (std::any_of(std::begin(ends), std::end(ends), [&](const char* e) { return sameWord(word, e); })) {
                    endTerm(false);
                    orders.pop_back();
                } else if (sameWord(word, "DESC")) {
                    orders.back().descending = true;
                } else if (sameWord(word, "NULLS")) {
                    orders.back().placed = true;
                }
            }
            if (sameWord(word, "BY") && sameWord(previousWord, "ORDER")) orders.push_back({depth});
            previousWord = word;
            const size_t after = skipSpace(sql, end);
            const bool qualifies = after < sql.size() && sql[after] == '.' && after == end;
            const bool calls = after < sql.size() && sql[after] == '(';
            if (qualifies && sameWord(word, "main")) {
                i = end + 1;  // the company's own tables are the server's default schema
                continue;
            }
            if (sameWord(word, "IS")) {
                // The file engine's IS compares any two values, NULL equal to NULL.
                const auto [next, nextEnd] = wordAt(end);
                const auto plain = [](const std::string& w) {
                    return sameWord(w, "NULL") || sameWord(w, "TRUE") || sameWord(w, "FALSE") || sameWord(w, "DISTINCT") ||
                           sameWord(w, "UNKNOWN");
                };
                if (sameWord(next, "NOT")) {
                    if (plain(wordAt(nextEnd).first)) {
                        t += word;
                    } else {
                        t += "IS DISTINCT FROM";
                        i = nextEnd;
                        continue;
                    }
                } else {
                    t += plain(next) ? word : "IS NOT DISTINCT FROM";
                }
            } else if (qualifies && sameWord(word, "temp")) {
                t += "pg_temp";
            } else if (calls && sameWord(word, "IFNULL")) {
                t += "COALESCE";
            } else if (sameWord(word, "LIKE")) {
                t += "ILIKE";
            } else if (calls && (sameWord(word, "MAX") || sameWord(word, "MIN"))) {
                int commas = 0;
                matchingClose(sql, after, &commas);
                t += commas > 0 ? (sameWord(word, "MAX") ? "GREATEST" : "LEAST") : word;
            } else if (calls && sameWord(word, "staged_rows")) {
                int commas = 0;
                const size_t close = matchingClose(sql, after, &commas);
                const size_t arg = skipSpace(sql, after + 1);
                size_t argEnd = arg + 1;
                while (argEnd < sql.size() && isWordChar(sql[argEnd])) ++argEnd;
                if (close == std::string::npos || sql[arg] != ':') {
                    t += word;  // not a call the server can take: let it say so
                } else {
                    ServerSql::Staged staged;
                    staged.parameter = parameter(std::string(1, ':').append(sql, arg + 1, argEnd - arg - 1));
                    const size_t next = skipSpace(sql, close + 1);
                    size_t nextEnd = next;
                    while (nextEnd < sql.size() && isWordChar(sql[nextEnd])) ++nextEnd;
                    const std::string nextWord = sql.substr(next, nextEnd - next);
                    staged.aliased = !nextWord.empty() && !startsClause(nextWord);
                    t += StagedMarker + std::to_string(out.staged.size()) + StagedMarker;
                    out.staged.push_back(staged);
                    i = close + 1;
                    continue;
                }
            } else {
                t += word;
            }
            i = end;
        } else {
            t += c;
            ++i;
        }
    }
    if (foldEnds) t += " COLLATE \"C\")";
    while (!orders.empty()) {
        endTerm(true);
        orders.pop_back();
    }
    if (createsTempTable(sql)) t = serverTempTable(t);
    return out;
}

StagedText withStagedColumns(const ServerSql& sql, const std::vector<StagedColumnTypes>& types)
{
    StagedText out;
    out.parameters = int(sql.parameters.size());
    out.moreColumnsAt.assign(sql.parameters.size(), 0);
    const std::string& t = sql.text;
    out.text.reserve(t.size() + 96 * sql.staged.size());
    for (size_t i = 0; i < t.size();) {
        if (t[i] != StagedMarker) {
            out.text += t[i++];
            continue;
        }
        const size_t end = t.find(StagedMarker, i + 1);
        const size_t k = std::stoul(t.substr(i + 1, end - i - 1));
        const ServerSql::Staged& s = sql.staged[k];
        const StagedColumnTypes& ct = k < types.size() ? types[k] : StagedColumnTypes();
        int& more = out.moreColumnsAt[size_t(s.parameter - 1)];
        if (more == 0 && ct.size() > 1) {
            more = out.parameters + 1;
            out.parameters += int(ct.size()) - 1;
        }
        // unnest in the select list runs the columns side by side without storing them first,
        // as unnest in FROM would; the rows keep their order, so their number is their place.
        std::string unnests, columns;
        for (size_t c = 0; c < std::max<size_t>(ct.size(), 1); ++c) {
            const char* type = c >= ct.size() || ct[c] == 'i' ? "bigint[]" : ct[c] == 'r' ? "double precision[]" : "text[]";
            const int parameter = c == 0 ? s.parameter : more + int(c) - 1;
            const std::string n = std::to_string(c);
            unnests.append(c ? ", unnest($" : "unnest($").append(std::to_string(parameter)).append("::").append(type);
            unnests.append(") AS c").append(n);
            if (c < ct.size()) columns.append(", z.c").append(n);
        }
        out.text.append("(SELECT row_number() OVER () - 1 AS rowid").append(columns).append(" FROM (SELECT ");
        out.text.append(unnests).append(") z)");
        if (!s.aliased) out.text += " AS staged_rows";
        i = end + 1;
    }
    return out;
}

std::vector<std::string> serverSetup()
{
    return {
        // IIF as the file engine has it, for a condition that is a comparison or a number.
        "CREATE OR REPLACE FUNCTION iif(boolean, anycompatible, anycompatible) RETURNS anycompatible "
        "LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN $1 THEN $2 ELSE $3 END'",
        "CREATE OR REPLACE FUNCTION iif(bigint, anycompatible, anycompatible) RETURNS anycompatible "
        "LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN $1 <> 0 THEN $2 ELSE $3 END'",
        // MAX over a comparison: whether any row met it.
        "CREATE OR REPLACE AGGREGATE max(boolean) (sfunc = boolor_statefunc, stype = boolean)",
        "CREATE OR REPLACE AGGREGATE min(boolean) (sfunc = booland_statefunc, stype = boolean)",
        // group_concat: the values that are not NULL as text, joined by ',' or the given separator.
        "CREATE OR REPLACE FUNCTION group_concat_step(text, anyelement, text) RETURNS text LANGUAGE sql IMMUTABLE AS "
        "'SELECT CASE WHEN $2 IS NULL THEN $1 WHEN $1 IS NULL THEN $2::text ELSE $1 || $3 || $2::text END'",
        "CREATE OR REPLACE FUNCTION group_concat_step(text, anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS "
        "'SELECT group_concat_step($1, $2, '','')'",
        "CREATE OR REPLACE AGGREGATE group_concat(anyelement, text) (sfunc = group_concat_step, stype = text)",
        "CREATE OR REPLACE AGGREGATE group_concat(anyelement) (sfunc = group_concat_step, stype = text)",
        // A key given in an INSERT moves the counter past it, as the file engine's AUTOINCREMENT
        // does; keys the counter gave are never beyond it, so those inserts set nothing.
        "CREATE OR REPLACE FUNCTION keys_given() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "DECLARE top bigint; last bigint; seq text := pg_get_serial_sequence(TG_TABLE_NAME, TG_ARGV[0]);\n"
        "BEGIN\n"
        "  EXECUTE format('SELECT max(%I) FROM given', TG_ARGV[0]) INTO top;\n"
        "  IF top IS NULL THEN RETURN NULL; END IF;\n"
        "  EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %s', seq) INTO last;\n"
        "  IF top > last THEN PERFORM setval(seq, top); END IF;\n"
        "  RETURN NULL;\n"
        "END $$",
        // round of a real to some decimals, half away from zero as the file engine rounds.
        "CREATE OR REPLACE FUNCTION round(double precision, integer) RETURNS double precision LANGUAGE sql "
        "IMMUTABLE AS 'SELECT round($1::numeric, $2)::double precision'",
    };
}

}  // namespace db
