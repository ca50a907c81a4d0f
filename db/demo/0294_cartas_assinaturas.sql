-- The signatures the e-mailed letters end with: the keys of the two demo users' own contacts (the
-- sales user's, and the demo administrator's once he has one).
UPDATE tbContactos SET chave = 'Ana Ferreira - Velmor Seguros' WHERE contacto_id = 201 AND chave IS NULL
GO
UPDATE tbContactos SET chave = nome_union + ' - Velmor Seguros'
    WHERE chave IS NULL AND contacto_id IN (SELECT contacto_id FROM tbUsers WHERE descrit = 'sa' AND contacto_id IS NOT NULL)
GO
