-- The amendment e-mail window: the linked contact to write to first, the colleagues' addresses, and
-- the term list's risk and executive for the amendment's report.
ALTER TABLE tbContactos_Links ADD predef int NULL
GO
CREATE VIEW vwColaboradores_Completo AS
SELECT tbColaboradores.contacto_id, tbContactos_Emails.email
    FROM tbColaboradores
    INNER JOIN tbContactos_Emails ON tbColaboradores.contacto_id = tbContactos_Emails.contacto_id
    WHERE tbContactos_Emails.email IS NOT NULL
GO
DROP VIEW vwClientes_Rarireze
GO
CREATE VIEW vwClientes_Rarireze AS
SELECT tbClientes_Rarireze.apolice_id, tbClientes_Rarireze.apolice_main_id, tbClientes_Rarireze.contacto_id,
    tbClientes_Rarireze.apolice_no,
    ISNULL(tbClientes_Rarireze.apolice_no, '') + ISNULL(' (' + CONVERT(varchar(10), tbClientes_Rarireze.data_inicio, 105)
        + ')', '') AS apolice_no_descrit,
    tbRamos.descrit AS ramo, S.nome_union AS seguradora, CL.nome_union AS cliente,
    (SELECT TOP 1 B.descrit FROM tbClientes_Rarireze_Bem_Links B
        WHERE B.apolice_id = tbClientes_Rarireze.apolice_id AND B.predefinido <> 0 ORDER BY B.apolice_link_id) AS risco,
    E.nome_union AS executivo
    FROM tbClientes_Rarireze
    LEFT JOIN tbContactos AS S ON tbClientes_Rarireze.seguradora_id = S.contacto_id
    LEFT JOIN tbSeguradoras_Ramos ON tbClientes_Rarireze.ramo_id = tbSeguradoras_Ramos.ramo_id
    LEFT JOIN tbRamos ON tbSeguradoras_Ramos.ramo_descrit_id = tbRamos.ramo_descrit_id
    LEFT JOIN tbContactos AS CL ON tbClientes_Rarireze.contacto_id = CL.contacto_id
    LEFT JOIN tbContactos AS E ON tbClientes_Rarireze.executivo_id = E.contacto_id
GO
