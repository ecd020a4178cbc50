// The full law record of t_hore (all 42 columns) and the short row of an ordered law copy.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace jurnith {

// One row of t_hore with every column, named after the columns. The texts point into the
// statement that read them (getItemWithHoreID): they stay valid until clearItem. A text whose
// data() is null stands for SQL NULL, so a copied record keeps its NULLs.
struct LawRecordRow
{
    std::int64_t horeId = 0; // f_hore_id
    int horeType = 0; // f_hore_type, the raw code 1-10
    int pubEra = 0;
    int pubYear = 0;
    int pubInst1 = 0;
    int pubInst2 = 0;
    std::string_view pubInstName;
    int pubNo = 0;
    std::string_view pubDate;
    std::string_view pubDesc;
    int lastEra = 0;
    int lastYear = 0;
    std::string_view lastInstName;
    std::string_view lastNoDesc;
    std::string_view lastDate;
    std::string_view lastDesc;
    std::string_view name;
    std::string_view nameSub;
    std::array<std::string_view, 7> abbr; // f_abbr1 ... f_abbr7
    std::string_view abbrUser;
    std::string_view abbrUserKana;
    std::string_view nameKana;
    std::array<std::string_view, 7> abbrKana; // f_abbr1_kana ... f_abbr7_kana
    int categoryId = 0;
    std::string_view kanaIni;
    int kanaOrder = 0;
    std::string_view tempKana;
    std::string_view tempKanaIni;
    std::string_view horeLinkId;
    std::string_view textPlane;
};

// Calls visit(column name, field) for the 42 fields in the column order of t_hore, so that reading,
// writing and comparing records share one list. Row is LawRecordRow or const LawRecordRow.
template<class Row, class Visit> void visitLawRecordColumns(Row &row, Visit &&visit)
{
    visit("f_hore_id", row.horeId);
    visit("f_hore_type", row.horeType);
    visit("f_pub_era", row.pubEra);
    visit("f_pub_year", row.pubYear);
    visit("f_pub_inst1", row.pubInst1);
    visit("f_pub_inst2", row.pubInst2);
    visit("f_pub_inst_name", row.pubInstName);
    visit("f_pub_no", row.pubNo);
    visit("f_pub_date", row.pubDate);
    visit("f_pub_desc", row.pubDesc);
    visit("f_last_era", row.lastEra);
    visit("f_last_year", row.lastYear);
    visit("f_last_inst_name", row.lastInstName);
    visit("f_last_no_desc", row.lastNoDesc);
    visit("f_last_date", row.lastDate);
    visit("f_last_desc", row.lastDesc);
    visit("f_name", row.name);
    visit("f_name_sub", row.nameSub);
    visit("f_abbr1", row.abbr[0]);
    visit("f_abbr2", row.abbr[1]);
    visit("f_abbr3", row.abbr[2]);
    visit("f_abbr4", row.abbr[3]);
    visit("f_abbr5", row.abbr[4]);
    visit("f_abbr6", row.abbr[5]);
    visit("f_abbr7", row.abbr[6]);
    visit("f_abbr_user", row.abbrUser);
    visit("f_abbr_user_kana", row.abbrUserKana);
    visit("f_name_kana", row.nameKana);
    visit("f_abbr1_kana", row.abbrKana[0]);
    visit("f_abbr2_kana", row.abbrKana[1]);
    visit("f_abbr3_kana", row.abbrKana[2]);
    visit("f_abbr4_kana", row.abbrKana[3]);
    visit("f_abbr5_kana", row.abbrKana[4]);
    visit("f_abbr6_kana", row.abbrKana[5]);
    visit("f_abbr7_kana", row.abbrKana[6]);
    visit("f_category_id", row.categoryId);
    visit("f_kana_ini", row.kanaIni);
    visit("f_kana_order", row.kanaOrder);
    visit("f_temp_kana", row.tempKana);
    visit("f_temp_kana_ini", row.tempKanaIni);
    visit("f_hore_link_id", row.horeLinkId);
    visit("f_text_plane", row.textPlane);
}

// A row of an ordered law copy read by position (itemAtOrder). The name is joined in the work
// buffer of the query object; every text stays valid until the next read of the object.
struct LawOrderRow
{
    std::int64_t horeId = 0;
    std::string_view name; // f_name followed by f_name_sub
    std::array<std::string_view, 7> abbr;
    int pubInst1 = 0;
    int pubInst2 = 0;
    int pubNo = 0;
    int categoryId = 0;
    std::uint32_t horeType = 0; // the HORE_TYPE bit of the code
    std::string_view pubDesc;
    std::string_view pubDate;
    std::string_view lastDate;
    int kanaOrder = 0;
};

} // namespace jurnith
