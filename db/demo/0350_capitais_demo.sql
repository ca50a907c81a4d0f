-- Demo data: the contents of the flat in Rua das Flores listed item by item, and the equipment of
-- the boat Maré Viva.
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT MAX(l.apolice_link_id), 'Mobiliário', 12000.00
    FROM tbClientes_Rarireze_Bem_Links l WHERE l.tipo_bem_id = 3 AND l.descrit LIKE 'Habitação — Rua das Flores%'
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT MAX(l.apolice_link_id), 'Electrodomésticos', 6500.50
    FROM tbClientes_Rarireze_Bem_Links l WHERE l.tipo_bem_id = 3 AND l.descrit LIKE 'Habitação — Rua das Flores%'
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT MAX(l.apolice_link_id), 'Equipamento informático', 3499.50
    FROM tbClientes_Rarireze_Bem_Links l WHERE l.tipo_bem_id = 3 AND l.descrit LIKE 'Habitação — Rua das Flores%'
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT MAX(l.apolice_link_id), 'Objectos pessoais (por avaliar)', NULL
    FROM tbClientes_Rarireze_Bem_Links l WHERE l.tipo_bem_id = 3 AND l.descrit LIKE 'Habitação — Rua das Flores%'
GO
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT MAX(l.apolice_link_id), 'Motor fora de borda 115 cv', 9500.00
    FROM tbClientes_Rarireze_Bem_Links l, tbClientes_Rarireze_Bem_Barco b
    WHERE l.tipo_bem_id = 2 AND l.bem_id = b.bem_id AND b.registo_no = 'LX-1234-AL'
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT MAX(l.apolice_link_id), 'Electrónica de navegação', 2300.00
    FROM tbClientes_Rarireze_Bem_Links l, tbClientes_Rarireze_Bem_Barco b
    WHERE l.tipo_bem_id = 2 AND l.bem_id = b.bem_id AND b.registo_no = 'LX-1234-AL'
GO
