-- Demo data: the sub-filter of the policies of a client or of a policyholder takes the
-- policyholder's name from a derived table whose column is called cliente, as the view's is, so
-- a criterion on cliente names a column in both parts (a select-list alias is no column a WHERE
-- may name). The first part holds no "union" before the UNION, where the search cuts it.
UPDATE tbPesquisas_Tables SET sql_descrit = 'SELECT v.apolice_id, v.apolice_no, v.cliente, v.data_inicio, v.data_termo, v.premio_total, v.nvigor, v.executivo_id, v.comercial_id, CASE WHEN v.nvigor = 1 THEN ''Sim'' ELSE ''Não'' END as em_vigor FROM vwClientes_Rarireze_Software v UNION SELECT a.apolice_id, a.apolice_no, t.cliente, a.data_inicio, a.data_termo, a.premio_total, a.nvigor, a.executivo_id, a.comercial_id, CASE WHEN a.nvigor = 1 THEN ''Sim'' ELSE ''Não'' END as em_vigor FROM tbClientes_Rarireze a INNER JOIN (SELECT contacto_id, nome_union AS cliente FROM tbContactos) t ON t.contacto_id = a.tomador_id'
WHERE name = 'Apólices do cliente ou do tomador' AND pesquisa_id IN (SELECT pesquisa_id FROM tbPesquisas WHERE chave = 'LUMENO_APL')
GO
