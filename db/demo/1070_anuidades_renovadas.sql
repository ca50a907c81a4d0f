-- Demo data: a term that a later term of its contract continues was renewed, and a renewal leaves the
-- term it renews out of force; one term in force per contract, as the renewals history shows it.
UPDATE tbClientes_Rarireze SET nvigor = 1
WHERE nvigor = 0 AND EXISTS (SELECT * FROM tbClientes_Rarireze n
    WHERE n.apolice_main_id = tbClientes_Rarireze.apolice_main_id AND n.apolice_id <> tbClientes_Rarireze.apolice_id
    AND n.data_inicio > tbClientes_Rarireze.data_inicio)
GO
