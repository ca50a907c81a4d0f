-- Demo receipts whose commission is split into its three parts: the brokerage part taken out of the
-- mediation part, the parts' rates kept as fractions of the premium the product pays commission on
-- (the simple premium of the car product, the total premium of the home product; none for the
-- work-accident product, whose base is no premium).
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr = 3.00, comissao_m = comissao - 3.00 - comissao_c
    WHERE recibo_no IN ('2025000003', '2025000004', '2024000005', '2025000010') AND comissao_c IS NOT NULL
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr = 0.36, comissao_m = 2.40, comissao_c = 0.60
    WHERE recibo_no = 'E-2026-0121'
GO
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr_perc = comissao_cr / premio_simples, comissao_m_perc = comissao_m / premio_simples,
    comissao_c_perc = comissao_c / premio_simples
    WHERE recibo_no IN ('2025000003', '2025000004') AND premio_simples > 0
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr_perc = comissao_cr / premio_total, comissao_m_perc = comissao_m / premio_total,
    comissao_c_perc = comissao_c / premio_total
    WHERE recibo_no = '2024000005' AND premio_total > 0
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr_perc = 0, comissao_m_perc = 0, comissao_c_perc = 0
    WHERE recibo_no = '2025000010'
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr_perc = comissao_cr / premio_comercial,
    comissao_m_perc = comissao_m / premio_comercial, comissao_c_perc = comissao_c / premio_comercial
    WHERE recibo_no = 'E-2026-0121' AND premio_comercial > 0
GO
