-- Instalments paid before their goes were kept one by one. A row paid after tbTransferencias_Documentos
-- came but with an earlier part paid before it holds less in its goes than it was paid: that part gets
-- a go of its own whose transfer is not known (trf_id 0), undone from the account of the row's
-- transfer with a word to the user. Then a row paid with a transfer that no go names gets that
-- transfer as its first go, with all it was paid: what of it came from the client's credit is left
-- there by the undo, which reverses only the row's cash and the older goes last.
INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor, anulado)
    SELECT 1, P.p_pagamento_id, 0, P.pago - (SELECT SUM(D.valor) FROM tbTransferencias_Documentos AS D
            WHERE D.tipo = 1 AND D.related_id = P.p_pagamento_id AND D.anulado = 0), 0
        FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
        WHERE P.pago > (SELECT SUM(D.valor) FROM tbTransferencias_Documentos AS D
            WHERE D.tipo = 1 AND D.related_id = P.p_pagamento_id AND D.anulado = 0)
GO
INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor, anulado)
    SELECT 1, P.p_pagamento_id, P.trf_id, P.pago, 0
        FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
        WHERE P.pago > 0 AND P.trf_id IS NOT NULL AND P.trf_id <> 0
            AND NOT EXISTS (SELECT * FROM tbTransferencias_Documentos AS D WHERE D.tipo = 1 AND D.trf_id = P.trf_id)
GO
