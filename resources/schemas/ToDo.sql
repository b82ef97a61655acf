-- The to-do database: one table of to-do items.
CREATE TABLE ToDoItems (
  "Index" INTEGER PRIMARY KEY AUTOINCREMENT,
  Title TEXT,
  Description TEXT,
  Done INTEGER NOT NULL DEFAULT 0,
  Entered TEXT,
  VXAFilePath TEXT,
  GlobalItem INTEGER NOT NULL DEFAULT 0,
  FilePath TEXT,
  LineNumber INTEGER,
  StateName TEXT
);
