-- Every insured object once, whichever terms link it: the pick list of an object to attach to
-- another term. id is unique across the kinds (bem_id * 10 + kind); the holder and policy number
-- are those of the latest term that links the object (none when no term does).
CREATE VIEW vwBensSegurados AS
SELECT b.bem_id * 10 + b.tipo_bem_id AS id, b.bem_id, b.tipo_bem_id, b.descrit, k.descrit AS tipo_bem,
    b.valor_seguro, c.nome_union AS cliente, a.apolice_no
FROM (
    SELECT bem_id, 1 AS tipo_bem_id, descrit, valor_seguro FROM tbClientes_Rarireze_Bem_Automovel
    UNION ALL SELECT bem_id, 2, descrit, valor_seguro FROM tbClientes_Rarireze_Bem_Barco
    UNION ALL SELECT bem_id, 3, descrit, CASE WHEN valor_seguro IS NULL AND valor_recheio IS NULL THEN NULL
        ELSE ISNULL(valor_seguro, 0) + ISNULL(valor_recheio, 0) END FROM tbClientes_Rarireze_Bem_Imovel
    UNION ALL SELECT bem_id, 4, descrit, valor_seguro FROM tbClientes_Rarireze_Bem_Pessoa
    UNION ALL SELECT bem_id, 5, descrit, valor_seguro FROM tbClientes_Rarireze_Bem_Outro
    UNION ALL SELECT bem_id, 6, descrit, valor_seguro FROM tbClientes_Rarireze_Bem_Moto
    UNION ALL SELECT bem_id, 7, descrit, capital_previsional FROM tbClientes_Rarireze_Bem_ATVar
) b
LEFT JOIN tbClientes_Rarireze_Bem_Tipos k ON k.tipo_bem_id = b.tipo_bem_id
LEFT JOIN tbClientes_Rarireze a ON a.apolice_id = (
    SELECT TOP 1 l.apolice_id FROM tbClientes_Rarireze_Bem_Links l
        INNER JOIN tbClientes_Rarireze t ON t.apolice_id = l.apolice_id
    WHERE l.bem_id = b.bem_id AND l.tipo_bem_id = b.tipo_bem_id
    ORDER BY t.data_inicio DESC, t.apolice_id DESC)
LEFT JOIN tbContactos c ON c.contacto_id = a.contacto_id
GO
