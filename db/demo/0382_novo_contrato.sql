-- Demo data for starting a new contract: clients whose names share words, a taxpayer number written
-- with blanks, a name with an apostrophe, a key holding "%", and one insurer more to choose.
INSERT INTO tbContactos (nome_union, genero_id, nif, chave) VALUES ('Ana Maria Silva', 1, '245 871 306', 'AMS-PORTO')
INSERT INTO tbContactos (nome_union, genero_id, nif, chave) VALUES ('Ana Silva', 1, '251334870', 'ANA.S')
INSERT INTO tbContactos (nome_union, genero_id, nif, chave) VALUES ('Seán O''Neil', 1, '287004512', 'ONEIL')
INSERT INTO tbContactos (nome_union, genero_id, nif, chave) VALUES ('Livraria Silvana, Lda.', 2, '515220934', 'DESC%10')
INSERT INTO tbContactos (nome_union, genero_id, nif, email, telefone) VALUES ('Boreal Seguros, S.A.', 2, '500100500', 'mediacao@boreal.pt', '213000104')
GO
INSERT INTO tbClientes (contacto_id, comercial_id, no_cliente) SELECT contacto_id, 201, 'C-0382-1' FROM tbContactos WHERE nome_union = 'Ana Maria Silva'
INSERT INTO tbClientes (contacto_id, comercial_id, no_cliente) SELECT contacto_id, 202, 'C-0382-2' FROM tbContactos WHERE nome_union = 'Ana Silva'
INSERT INTO tbClientes (contacto_id, comercial_id, no_cliente) SELECT contacto_id, 201, 'C-0382-3' FROM tbContactos WHERE nome_union = 'Seán O''Neil'
INSERT INTO tbClientes (contacto_id, comercial_id, no_cliente) SELECT contacto_id, 202, 'C-0382-4' FROM tbContactos WHERE nome_union = 'Livraria Silvana, Lda.'
INSERT INTO tbSeguradoras (contacto_id, codigo) SELECT contacto_id, 'BOR' FROM tbContactos WHERE nome_union = 'Boreal Seguros, S.A.'
GO
