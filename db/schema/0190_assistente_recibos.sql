-- What the new-receipt wizard searches: clients by name, taxpayer number, client number or key, and
-- the annual terms of a client's policies with their branch, insurer and client.
ALTER TABLE tbClientes ADD no_cliente varchar(20) NULL
GO
CREATE VIEW vwClientes AS
SELECT tbClientes.contacto_id, tbContactos.nome_union, tbContactos.nif AS no_contribuinte, tbClientes.no_cliente,
    tbContactos.chave
    FROM tbClientes INNER JOIN tbContactos ON tbClientes.contacto_id = tbContactos.contacto_id
GO
-- Every annual term, named by its policy number and the day it starts.
CREATE VIEW vwClientes_Rarireze AS
SELECT tbClientes_Rarireze.apolice_id, tbClientes_Rarireze.apolice_main_id, tbClientes_Rarireze.contacto_id,
    tbClientes_Rarireze.apolice_no,
    ISNULL(tbClientes_Rarireze.apolice_no, '') + ISNULL(' (' + CONVERT(varchar(10), tbClientes_Rarireze.data_inicio, 105)
        + ')', '') AS apolice_no_descrit,
    tbRamos.descrit AS ramo, S.nome_union AS seguradora, CL.nome_union AS cliente
    FROM tbClientes_Rarireze
    LEFT JOIN tbContactos AS S ON tbClientes_Rarireze.seguradora_id = S.contacto_id
    LEFT JOIN tbSeguradoras_Ramos ON tbClientes_Rarireze.ramo_id = tbSeguradoras_Ramos.ramo_id
    LEFT JOIN tbRamos ON tbSeguradoras_Ramos.ramo_descrit_id = tbRamos.ramo_descrit_id
    LEFT JOIN tbContactos AS CL ON tbClientes_Rarireze.contacto_id = CL.contacto_id
GO
