-- The number of the last collection notice queued, kept beside the other counters.
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbContadores') AND name = 'mailling_no')
ALTER TABLE tbContadores ADD mailling_no int NULL
GO
UPDATE tbContadores SET mailling_no = 0 WHERE mailling_no IS NULL
GO
