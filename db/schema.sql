-- Goods database. Every data column is TEXT so values keep exactly what was typed
-- ("01" stays "01"); ID is assigned by the database.
CREATE TABLE tClass (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [item_clsno] TEXT,
  [item_clsname] TEXT
);
CREATE TABLE tGoods (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [item_no] TEXT,
  [item_name] TEXT,
  [item_clsno] TEXT,
  [item_subno] TEXT,
  [item_salpri] TEXT,
  [item_period] TEXT,
  [item_netwei] TEXT,
  [item_proarea] TEXT,
  [item_supoth] TEXT,
  [item_prinum] TEXT,
  [item_totalpri] TEXT
);
-- The print service's jobs whose counts tGoods took, written with the counts
-- and cleared once the service let the job print.
CREATE TABLE tPrintJob (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [item_server] TEXT,
  [item_jobno] TEXT,
  [item_tag] TEXT,
  [item_hold] TEXT
);
-- Not unique: stored files may hold duplicate numbers.
CREATE INDEX ix_tGoods_item_no ON tGoods ([item_no]);
CREATE INDEX ix_tClass_item_clsno ON tClass ([item_clsno]);
