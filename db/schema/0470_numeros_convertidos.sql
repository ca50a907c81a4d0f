-- The converted numbers of policies and receipts lose, besides the separators, every character that
-- shows as a space or shows nothing, as the numbers converted from now on do; those stored before
-- are brought to the same form once, so that a stored number and the same number typed or imported
-- again still match. Taken away here, one statement each: tab, line feed and carriage return, and
-- the characters U+00A0, U+00AD, U+1680, U+180E, U+2000 to U+200F, U+2028, U+2029, U+202F, U+205F to
-- U+2064, U+206A to U+206F, U+3000 and U+FEFF, in that order (written as themselves in the texts
-- below). The direction embeddings and isolates (U+202A to U+202E, U+2066 to U+2069) are left out:
-- the build refuses them unpaired in a source file; numbers stored with one keep it. The character
-- is found by its code: a collation that ignores case also ignores characters that show nothing.
-- A number left with nothing becomes null, as a blank one is stored.
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, CHAR(9) COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(CHAR(9) COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, CHAR(10) COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(CHAR(10) COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, CHAR(13) COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(CHAR(13) COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '­' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('­' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '᠎' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('᠎' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '​' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('​' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '‌' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‌' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '‍' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‍' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '‎' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‎' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '‏' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‏' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁠' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁠' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁡' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁡' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁢' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁢' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁣' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁣' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁤' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁤' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁪' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁪' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁫' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁫' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁬' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁬' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁭' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁭' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁮' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁮' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '⁯' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁯' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '　' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('　' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = REPLACE(recibo_no_converted COLLATE Latin1_General_BIN, '﻿' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('﻿' COLLATE Latin1_General_BIN, recibo_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = NULL WHERE recibo_no_converted = ''
GO
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, CHAR(9) COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(CHAR(9) COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, CHAR(10) COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(CHAR(10) COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, CHAR(13) COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(CHAR(13) COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '­' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('­' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '᠎' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('᠎' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '​' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('​' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '‌' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‌' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '‍' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‍' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '‎' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‎' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '‏' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('‏' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, ' ' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX(' ' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁠' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁠' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁡' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁡' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁢' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁢' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁣' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁣' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁤' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁤' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁪' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁪' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁫' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁫' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁬' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁬' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁭' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁭' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁮' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁮' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '⁯' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('⁯' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '　' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('　' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = REPLACE(apolice_no_converted COLLATE Latin1_General_BIN, '﻿' COLLATE Latin1_General_BIN, '')
    WHERE CHARINDEX('﻿' COLLATE Latin1_General_BIN, apolice_no_converted COLLATE Latin1_General_BIN) > 0
UPDATE tbClientes_Rarireze SET apolice_no_converted = NULL WHERE apolice_no_converted = ''
GO
