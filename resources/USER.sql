-- The empty user database: my-category folders and their laws, history, notes, markers and
-- bookmarks. Ordering columns carry no PRIMARY KEY or UNIQUE: a shift of the orders rewrites
-- many rows in one statement and passes through duplicate values on the way.
CREATE TABLE t_favo_info (
    f_hierarchy TEXT,
    f_belong TEXT,
    f_title TEXT,
    f_order INTEGER,
    f_searchf INTEGER,
    f_searchs INTEGER,
    f_searchn INTEGER
);

CREATE TABLE t_favo_list (
    f_belong TEXT,
    f_hore_id INTEGER,
    f_name_full TEXT,
    f_abbr_user TEXT,
    f_anchor TEXT,
    f_title_no TEXT,
    f_folder_order INTEGER
);

CREATE TABLE t_history (
    f_sequence_no INTEGER,
    f_hore_id INTEGER,
    f_name_full TEXT,
    f_anchor TEXT,
    f_time_int INTEGER
);

CREATE TABLE t_note (
    f_order INTEGER,
    f_hore_id INTEGER,
    f_name_full TEXT,
    f_note_text TEXT,
    f_sequence_no INTEGER,
    f_note_no INTEGER,
    f_anchor TEXT,
    f_abbr_user TEXT,
    f_title_no TEXT,
    f_update INTEGER
);

CREATE TABLE t_marker (
    f_order INTEGER,
    f_hore_id INTEGER,
    f_name_full TEXT,
    f_title_no TEXT,
    f_anchor TEXT,
    f_marker_no INTEGER,
    f_marker_text TEXT,
    f_sequence_no INTEGER,
    f_time_int INTEGER,
    f_abbr_user TEXT,
    f_update INTEGER
);

CREATE TABLE t_bookmark (
    f_order INTEGER,
    f_hore_id INTEGER,
    f_name_full TEXT,
    f_bookmark_text TEXT,
    f_sequence_no INTEGER,
    f_bookmark_no INTEGER,
    f_anchor TEXT,
    f_abbr_user TEXT,
    f_title_no TEXT,
    f_update INTEGER
);

-- The list panes read one row per cell by position; these keep that from sorting every time.
CREATE INDEX i_favo_info_belong ON t_favo_info (f_belong, f_order);
-- A folder by its key, and its subtree as a key range. LawUserDBSql::addIndexes adds this one
-- and i_history_visit to files made before them.
CREATE INDEX i_favo_info_hierarchy ON t_favo_info (f_hierarchy);
CREATE INDEX i_favo_list_belong ON t_favo_list (f_belong, f_hore_id);
CREATE INDEX i_history_time ON t_history (f_time_int DESC, f_sequence_no);
-- The history's list order: real visits (a time that gives a date from year 1 to 9999) first.
CREATE INDEX i_history_visit ON t_history ((typeof(f_time_int) IN ('integer', 'real')
    AND f_time_int BETWEEN -62135596800 AND 253402300799) DESC, f_time_int DESC, f_sequence_no);
CREATE INDEX i_note_order ON t_note (f_order);
CREATE INDEX i_note_anchor ON t_note (f_hore_id, f_anchor);
CREATE INDEX i_marker_order ON t_marker (f_order);
CREATE INDEX i_marker_anchor ON t_marker (f_hore_id, f_anchor);
CREATE INDEX i_bookmark_order ON t_bookmark (f_order);
CREATE INDEX i_bookmark_anchor ON t_bookmark (f_hore_id, f_anchor);

-- The root row of my category is written by make-user-db, from the key the application uses.
