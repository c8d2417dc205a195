#include "declared_keys.h"

#include "platform/db/shape_keys.h"
#include "platform/sqlite_api/sqlite_api.h"

namespace korva::db::sqlite {

namespace api = korva::sqlite;

namespace {

// For each key (a JSON object, see keysAsJson), in order: whether the rowid
// or a unique index declares it. A rowid table's primary key that is not its
// rowid has an index of origin 'pk'; the rowid has none. A schema that is not
// attached declares nothing (the pragmas would fail the whole read).
const char* const kDeclaredKeys = R"sql(
select case when not exists (select 1
                               from pragma_database_list d
                              where d.name = json_extract(k.value, '$.schema') collate nocase)
            then 0
            else
       (select count(*)
          from pragma_table_info(json_extract(k.value, '$.table'), json_extract(k.value, '$.schema')) t
         where t.pk > 0) = 1
       and exists (
             select 1
               from pragma_table_info(json_extract(k.value, '$.table'), json_extract(k.value, '$.schema')) t
              where t.pk = 1
                and lower(t.name) in (select value from json_each(k.value, '$.columns')))
       and not exists (
             select 1
               from pragma_index_list(json_extract(k.value, '$.table'), json_extract(k.value, '$.schema')) l
              where l.origin = 'pk')
    or exists (
         select 1
           from pragma_index_list(json_extract(k.value, '$.table'), json_extract(k.value, '$.schema')) l
          where l."unique" and not l.partial
            and not exists (
                  select 1
                    from pragma_index_info(l.name, json_extract(k.value, '$.schema')) i
                   where i.name is null
                      or lower(i.name) not in (select value from json_each(k.value, '$.columns'))
                      or (json_extract(k.value, '$.nulls')
                          and not (select t."notnull"
                                     from pragma_table_info(json_extract(k.value, '$.table'),
                                                            json_extract(k.value, '$.schema')) t
                                    where t.name = i.name))))
       end
  from json_each(?1) k
 order by k.key
)sql";

} // namespace

std::vector<bool> declaredKeys(sqlite3* db, const dialect::UniqueKeys& keys) {
    if (keys.empty()) return {};
    const api::StatementPtr stmt = api::prepare(db, QString::fromLatin1(kDeclaredKeys));
    const QByteArray json = keysAsJson(keys);
    api::bindStaticText(stmt.get(), 1, json);
    std::vector<bool> declared;
    declared.reserve(keys.size());
    while (api::step(db, stmt.get())) declared.push_back(sqlite3_column_int(stmt.get(), 0) != 0);
    return declared;
}

} // namespace korva::db::sqlite
