-- Demo data: configuration rows. The windows' screen font (module 3), a font this platform has.
-- Each file of db/demo runs once per demo catalog, after every schema migration, in file-name order;
-- add a file when the schema gains the tables it fills.
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontName', 'DejaVu Sans', 3)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontSize', '8', 3)
