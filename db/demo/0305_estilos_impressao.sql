-- The office's colours and fonts for the printed lists of the searches; the data cells' colour keeps
-- its default.
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontType', 'DejaVu Sans, Verdana, sans-serif', 1)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontSizeCabecalho', '+2', 1)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontSizeTitulos', '-1', 1)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontSizeDados', '-2', 1)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontColorTitulos', '#FFFFFF', 1)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXTableBackgound', '#2F5D50', 1)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXLineBackgoundWhite', '#FFFFFF', 1)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXLineBackgoundColored', '#E6EFEA', 1)
GO
