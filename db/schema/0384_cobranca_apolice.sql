-- Receipts still being collected, with the term they belong to: the changes of holder and insurer
-- look for a term's settled receipts still in collection.
DROP VIEW vwClientes_Recibos_ACobranca
GO
CREATE VIEW vwClientes_Recibos_ACobranca AS
    SELECT R.recibo_id, R.recibo_no, (CASE WHEN R.pcontas IS NULL THEN 0 ELSE R.pcontas END) AS pcontas,
           SUM(P.pago) AS total_pago, R.apolice_id
    FROM tbClientes_Rarireze_Recibos AS R LEFT JOIN tbClientes_Rarireze_Recibos_Pagamentos AS P
         ON P.recibo_id = R.recibo_id
    GROUP BY R.recibo_id, R.recibo_no, R.pcontas, R.premio_total, R.apolice_id
    HAVING R.premio_total IS NULL OR SUM(CASE WHEN P.pago IS NULL THEN 0 ELSE P.pago END) < R.premio_total
