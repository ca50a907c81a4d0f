-- The term history lists each annual term with its dates, its number as the term lists name it,
-- its state and validity in words and its three premiums.
DROP VIEW vwClientes_Rarireze_Completo
GO
CREATE VIEW vwClientes_Rarireze_Completo AS
SELECT tbClientes_Rarireze.apolice_id, tbClientes_Rarireze.apolice_main_id, tbClientes_Rarireze.contacto_id,
    tbClientes_Rarireze.tipo_id, tbClientes_Rarireze.nvigor, tbClientes_Rarireze.apolice_no,
    tbClientes_Rarireze.seguradora_id, S.nome_union AS seguradora, CL.nome_union AS cliente,
    tbClientes_Rarireze.executivo_id, tbClientes_Rarireze.comercial_id,
    (SELECT TOP 1 B.descrit FROM tbClientes_Rarireze_Bem_Links B
        WHERE B.apolice_id = tbClientes_Rarireze.apolice_id AND B.predefinido <> 0 ORDER BY B.apolice_link_id) AS risco,
    tbClientes_Rarireze.anulacao_data, tbClientes_Rarireze.anulacao_motivo,
    tbClientes_Rarireze.data_inicio, tbClientes_Rarireze.data_termo,
    ISNULL(tbClientes_Rarireze.apolice_no, '') + ISNULL(' (' + CONVERT(varchar(10), tbClientes_Rarireze.data_inicio, 105)
        + ')', '') AS apolice_no_descrit,
    CASE tbClientes_Rarireze.tipo_id WHEN 1 THEN 'Nova' WHEN 2 THEN 'Continuada' WHEN 3 THEN 'Anulada'
        WHEN 6 THEN 'Suspensa' END AS tipo,
    CASE WHEN tbClientes_Rarireze.nvigor = 0 THEN 'Em vigor' WHEN tbClientes_Rarireze.nvigor <> 0 THEN 'Não está em vigor'
        END AS nvigor_descrit,
    tbClientes_Rarireze.premio_simples, tbClientes_Rarireze.premio, tbClientes_Rarireze.premio_total
    FROM tbClientes_Rarireze
    LEFT JOIN tbContactos AS S ON tbClientes_Rarireze.seguradora_id = S.contacto_id
    LEFT JOIN tbContactos AS CL ON tbClientes_Rarireze.contacto_id = CL.contacto_id
GO
