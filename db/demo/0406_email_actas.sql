-- Demo data of the amendment e-mail: the report's template, the insurers' addresses (two of
-- Atlântida's ordered alike), and contacts linked to the insurers: one to write to first, one
-- without an address, one after the insurer's own addresses.
INSERT INTO tbTemplates (filename, predef, code) VALUES ('Acta.htm', 1,
'<html><head><meta charset="windows-1252"><title>Acta acta_no</title></head>
<body style="font-family: Arial, sans-serif; font-size: 10pt">
<h3>Acta n&ordm; acta_no status_descrit</h3>
<table cellpadding="3">
<tr><td>Ap&oacute;lice:</td><td>apolice_no</td></tr>
<tr><td>Cliente:</td><td>cliente_descrit</td></tr>
<tr><td>Risco:</td><td>risco_descrit</td></tr>
<tr><td>Data efeito:</td><td>data_efeito</td></tr>
<tr><td>Assunto:</td><td>tipo_descrit</td></tr>
</table>
<p>obs_descrit</p>
<p>Gestor do contrato: user_descrit</p>
</body></html>')
GO
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (101, 'apoio@atlantida.pt', 1)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (101, 'actas@atlantida.pt', 1)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (101, 'sinistros@atlantida.pt', 0)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (102, 'mediadores@lusaprevidente.pt', 1)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (103, 'apolices@tagide.pt', 1)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (201, 'ana.ferreira@velmor.pt', 0)
GO
INSERT INTO tbContactos (nome_union, genero_id) VALUES ('Rita Gouveia (Atlântida)', 1)
INSERT INTO tbContactos (nome_union, genero_id) VALUES ('Sérgio Lopes (Atlântida)', 1)
INSERT INTO tbContactos (nome_union, genero_id) VALUES ('Marta Pires (Tágide)', 1)
GO
INSERT INTO tbContactos_Emails (contacto_id, email, email_default)
SELECT contacto_id, 'rita.gouveia@atlantida.pt', 1 FROM tbContactos WHERE nome_union = 'Rita Gouveia (Atlântida)'
INSERT INTO tbContactos_Emails (contacto_id, email, email_default)
SELECT contacto_id, 'marta.pires@tagide.pt', 0 FROM tbContactos WHERE nome_union = 'Marta Pires (Tágide)'
INSERT INTO tbContactos_Links (contacto_id, contacto_link_id, relacao, predef)
SELECT 101, contacto_id, 'Gestora de conta', 1 FROM tbContactos WHERE nome_union = 'Rita Gouveia (Atlântida)'
INSERT INTO tbContactos_Links (contacto_id, contacto_link_id, relacao, predef)
SELECT 101, contacto_id, 'Sinistros', NULL FROM tbContactos WHERE nome_union = 'Sérgio Lopes (Atlântida)'
INSERT INTO tbContactos_Links (contacto_id, contacto_link_id, relacao, predef)
SELECT 103, contacto_id, 'Produção', 0 FROM tbContactos WHERE nome_union = 'Marta Pires (Tágide)'
GO
