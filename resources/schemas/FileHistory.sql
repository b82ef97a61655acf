-- The file-history database: one row per server path, stamped by uploads.
CREATE TABLE FileHistory (
  RemotePath TEXT,
  TimeChanged TEXT
);
