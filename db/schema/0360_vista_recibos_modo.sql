-- The collection window loads a receipt's default payment mode from the receipt list's view: the
-- policy term's modo_pag_id joins the view's columns.
DROP VIEW vwClientes_Recibos
GO
CREATE VIEW vwClientes_Recibos AS
SELECT V.*,
    CASE
        WHEN V.tipo_id = 6 THEN 'PD'
        WHEN V.tipo_id = 2 OR V.tipo_id = 4 THEN 'PA'
        WHEN V.tipo_id = 7 THEN 'ED'
        WHEN V.tipo_id = 8 THEN 'ID'
        WHEN V.tipo_id = 10 THEN 'RD'
        WHEN V.tipo_id = 1 THEN
            CASE
                WHEN (V.total_divida <= 0 AND V.total_divida IS NOT NULL) OR V.p_directo_efectuado <> 0 THEN 'P0'
                WHEN V.data_resolucao IS NULL OR DATEDIFF(day, GETDATE(), V.data_resolucao) > 15 THEN 'P1'
                WHEN DATEDIFF(day, GETDATE(), V.data_resolucao) < 0 THEN 'P3'
                ELSE 'P2'
            END + CASE WHEN V.pcontas <> 0 OR V.data_pre_liquidacao IS NOT NULL THEN 'L' ELSE '' END
        WHEN V.tipo_id = 9 THEN
            CASE
                WHEN (V.total_divida <= 0 AND V.total_divida IS NOT NULL) OR V.p_directo_efectuado <> 0 THEN 'R0'
                ELSE 'R1'
            END + CASE WHEN V.pcontas <> 0 OR V.data_pre_liquidacao IS NOT NULL THEN 'L' ELSE '' END
        WHEN V.tipo_id = 3 OR V.tipo_id = 5 THEN
            CASE WHEN V.tipo_id = 3 THEN 'E' ELSE 'I' END
            + CASE WHEN V.pp_valor <> 0 OR V.p_directo_efectuado <> 0 THEN '0' ELSE '1' END
            + CASE WHEN V.pcontas <> 0 OR V.data_pre_liquidacao IS NOT NULL THEN 'L' ELSE '' END
    END AS icon
FROM (
    SELECT R.*, T.apolice_no, T.apolice_main_id, T.modo_pag_id,
        CASE R.tipo_id WHEN 1 THEN 'Prémio' WHEN 2 THEN 'Prémio Antecipado' WHEN 3 THEN 'Estorno'
            WHEN 4 THEN 'Prémio Provisório' WHEN 5 THEN 'Indemnização' WHEN 6 THEN 'Prémio Devolvido'
            WHEN 7 THEN 'Estorno Devolvido' WHEN 8 THEN 'Indemnização Devolvida' WHEN 9 THEN 'Reembolso'
            WHEN 10 THEN 'Reembolso Devolvido' END AS tipo,
        (SELECT NULLIF(COUNT(*), 0) FROM tbClientes_Rarireze_Recibos_Pagamentos P
            WHERE P.recibo_id = R.recibo_id) AS num_prestacoes,
        (SELECT SUM(P.valor - ISNULL(P.pago, 0)) FROM tbClientes_Rarireze_Recibos_Pagamentos P
            WHERE P.recibo_id = R.recibo_id) AS total_divida,
        (SELECT MAX(P.data_pag) FROM tbClientes_Rarireze_Recibos_Pagamentos P
            WHERE P.recibo_id = R.recibo_id) AS data_pag_ult
    FROM tbClientes_Rarireze_Recibos R
    LEFT JOIN tbClientes_Rarireze T ON R.apolice_id = T.apolice_id
) V
GO
