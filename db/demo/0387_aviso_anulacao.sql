-- Demo data for the notice of a cancelled or reinstated term: its two templates and the managers'
-- addresses (the demo user's contact among them). No web base is set, so the notice of a term with
-- filed particular conditions carries no link.
INSERT INTO tbTemplates (filename, predef, code) VALUES ('Anulacao.htm', 1,
'<html><head><meta charset="windows-1252"></head><body style="font-family: Arial, sans-serif; font-size: 10pt">
<p><img src="FX_logotipo_FX" alt="FX_owner_nome_FX"></p>
<p><b>Atenção: a apólice FX_apolice_no_FX foi anulada.</b></p>
<table cellpadding="3">
<tr><td>Apólice:</td><td>FX_apolice_no_FX</td></tr>
<tr><td>Seguradora:</td><td>FX_apolice_seguradora_FX</td></tr>
<tr><td>Tomador:</td><td>FX_apolice_tomador_FX</td></tr>
<tr><td>Risco:</td><td>FX_apolice_risco_FX</td></tr>
<tr><td>Executivo:</td><td>FX_apolice_executivo_FX</td></tr>
<tr><td>Data efeito:</td><td>FX_apolice_data_anulacao_FX</td></tr>
<tr><td>Motivo:</td><td>FX_apolice_anulacao_motivo_FX</td></tr>
</table>
<p>Condições particulares: FX_apolice_http_FX</p>
<p>Enviado por <<print_user_nome>> (<<print_user_email>>) em <<print_date_extended>>.</p>
<hr><p style="font-size: 8pt">FX_owner_nome_FX - FX_owner_morada_FX, FX_owner_codigo_postal_FX FX_owner_localidade_FX - NIF FX_owner_contribuinte_FX - FX_owner_telefone_FX - FX_owner_email_FX</p>
</body></html>')
INSERT INTO tbTemplates (filename, predef, code) VALUES ('Revalidacao.htm', 1,
'<html><head><meta charset="windows-1252"></head><body style="font-family: Arial, sans-serif; font-size: 10pt">
<p><img src="FX_logotipo_FX" alt="FX_owner_nome_FX"></p>
<p><b>A apólice FX_apolice_no_FX foi revalidada.</b></p>
<table cellpadding="3">
<tr><td>Apólice:</td><td>FX_apolice_no_FX</td></tr>
<tr><td>Seguradora:</td><td>FX_apolice_seguradora_FX</td></tr>
<tr><td>Tomador:</td><td>FX_apolice_tomador_FX</td></tr>
<tr><td>Risco:</td><td>FX_apolice_risco_FX</td></tr>
<tr><td>Executivo:</td><td>FX_apolice_executivo_FX</td></tr>
<tr><td>Data:</td><td>FX_apolice_data_anulacao_FX</td></tr>
</table>
<p>Condições particulares: FX_apolice_http_FX</p>
<p>Enviado por <<print_user_nome>> (<<print_user_email>>) em <<print_date_extended>>.</p>
<hr><p style="font-size: 8pt">FX_owner_nome_FX - FX_owner_morada_FX, FX_owner_codigo_postal_FX FX_owner_localidade_FX - NIF FX_owner_contribuinte_FX - FX_owner_telefone_FX - FX_owner_email_FX</p>
</body></html>')
GO
-- Helena Duarte (executive) and Ana Ferreira (commercial) share the team's address, so a notice
-- of their clients goes to it once; Carlos Mendes, the demo user's contact, has his own.
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (203, 'carteira.porto@velmor.pt', 1)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (203, 'helena.duarte@velmor.pt', 0)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (201, 'carteira.porto@velmor.pt', 1)
INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (202, 'carlos.mendes@velmor.pt', 1)
GO
