-- The transfer that a reversal written for a payment never kept undoes (the recovery of the payment's
-- key in tbTransferencias_Pendentes of the shared database), so that the recovery knows its own
-- reversals by a column no user types. Null for every other transfer.
ALTER TABLE tbContas_Bancarias_Transferencias ADD anula_trf_id int NULL
GO
CREATE INDEX IX_tbContas_Bancarias_Transferencias_anula ON tbContas_Bancarias_Transferencias (anula_trf_id)
GO
-- The reversals written before, known then by their label alone: within a key, the n-th of them
-- between two accounts for an amount undoes the n-th other transfer of that key between the same
-- accounts the other way for that amount, as the recovery paired them.
UPDATE tbContas_Bancarias_Transferencias SET anula_trf_id = (
    SELECT MIN(O.trf_id) FROM tbContas_Bancarias_Transferencias AS O
    WHERE O.pendente = tbContas_Bancarias_Transferencias.pendente
        AND O.origem_id = tbContas_Bancarias_Transferencias.destino_id
        AND O.destino_id = tbContas_Bancarias_Transferencias.origem_id
        AND O.valor = tbContas_Bancarias_Transferencias.valor
        AND (O.doc_no IS NULL OR O.doc_no <> '(Anulação sem efeito)')
        AND (SELECT COUNT(*) FROM tbContas_Bancarias_Transferencias AS P
                WHERE P.pendente = O.pendente AND P.origem_id = O.origem_id AND P.destino_id = O.destino_id
                    AND P.valor = O.valor AND (P.doc_no IS NULL OR P.doc_no <> '(Anulação sem efeito)')
                    AND P.trf_id <= O.trf_id)
            = (SELECT COUNT(*) FROM tbContas_Bancarias_Transferencias AS R
                WHERE R.pendente = tbContas_Bancarias_Transferencias.pendente
                    AND R.origem_id = tbContas_Bancarias_Transferencias.origem_id
                    AND R.destino_id = tbContas_Bancarias_Transferencias.destino_id
                    AND R.valor = tbContas_Bancarias_Transferencias.valor
                    AND R.doc_no = '(Anulação sem efeito)'
                    AND R.trf_id <= tbContas_Bancarias_Transferencias.trf_id))
WHERE pendente IS NOT NULL AND doc_no = '(Anulação sem efeito)'
GO
