-- The templates' demo: the demo company's letterhead complete and predefined, a predefined warehouse
-- of it, the demo administrator's own contact (Carlos Mendes, whom the amendments' demo also names as
-- him) with the telephone the user block prints, and a variant of the amendment e-mail that only the
-- sales group reads, ranked above the public one. The notices of a cancellation and of a
-- reinstatement get the letterhead with the logo and the sender's block, ranked above the plainer
-- ones the notice brought; the amendment printout's template comes with the printout. The logo row
-- is written by the demo set-up from the picture shipped with these files (a literal cannot carry
-- its bytes).
UPDATE tbEmpresas SET predef = 1, tipo_sociedade = 'Sociedade por quotas', capital = 50000, certificado = '407112345',
    nib = '003500970000123456789', fax = '222000301', pais = 'Portugal' WHERE contacto_id = 301
GO
IF NOT EXISTS (SELECT * FROM tbArmazens WHERE empresa_id = 1)
INSERT INTO tbArmazens (empresa_id, predef, descrit) VALUES (1, 1, 'Porto - Sede')
GO
UPDATE tbContactos SET telefone = '222000302' WHERE contacto_id = 202 AND telefone IS NULL
UPDATE tbContactos SET email = 'carlos.mendes@velmor.pt' WHERE contacto_id = 202 AND email IS NULL
UPDATE tbUsers SET contacto_id = 202 WHERE descrit = 'sa'
UPDATE tbUsers SET armazem_id = (SELECT MIN(armazem_id) FROM tbArmazens WHERE empresa_id = 1) WHERE descrit = 'sa'
GO
IF NOT EXISTS (SELECT * FROM tbTemplates WHERE filename = 'Acta.htm' AND group_code = '$00021')
INSERT INTO tbTemplates (filename, predef, group_code, user_code, code) VALUES ('Acta.htm', 2, '$00021', '',
'<html><body style="font-family: Verdana, sans-serif; font-size: 9pt">
<p><b>cliente_descrit</b> &ndash; ap&oacute;lice apolice_no, acta acta_no (status_descrit)</p>
<p>tipo_descrit, com efeito a data_efeito: risco_descrit.</p>
<p>obs_descrit</p>
<p>Equipa comercial, user_descrit &ndash; resposta ao cliente em 48 horas.</p>
</body></html>')
GO
IF NOT EXISTS (SELECT * FROM tbTemplates WHERE filename = 'Anulacao.htm' AND predef = 2)
INSERT INTO tbTemplates (filename, predef, code) VALUES ('Anulacao.htm', 2,
'<html><head><meta charset="windows-1252"></head><body style="font-family: Arial, sans-serif; font-size: 10pt">
<p>FX_owner_logo_FX</p>
<p><b>Aten&ccedil;&atilde;o: a ap&oacute;lice FX_apolice_no_FX foi anulada.</b></p>
<table cellpadding="3">
<tr><td>Ap&oacute;lice:</td><td>FX_apolice_no_FX</td></tr>
<tr><td>Seguradora:</td><td>FX_apolice_seguradora_FX</td></tr>
<tr><td>Tomador:</td><td>FX_apolice_tomador_FX</td></tr>
<tr><td>Risco:</td><td>FX_apolice_risco_FX</td></tr>
<tr><td>Executivo:</td><td>FX_apolice_executivo_FX</td></tr>
<tr><td>Data efeito:</td><td>FX_apolice_data_anulacao_FX</td></tr>
<tr><td>Motivo:</td><td>FX_apolice_anulacao_motivo_FX</td></tr>
</table>
<p>Condi&ccedil;&otilde;es particulares: FX_apolice_http_FX</p>
<p>Enviado por &lt;&lt;print_user_nome&gt;&gt; (FX_print_user_email_FX, FX_print_user_telefone_FX) em FX_print_date_extended_FX.</p>
<hr><p style="font-size: 8pt"><b>FX_owner_nome_FX</b> &ndash; FX_owner_tipo_sociedade_FX &ndash; capital social FX_owner_capital_FX &euro;<br>
FX_owner_morada_FX, FX_owner_codigo_postal_FX FX_owner_localidade_FX, FX_owner_pais_FX<br>
Tel. FX_owner_telefone_FX &ndash; Fax FX_owner_fax_FX &ndash; FX_owner_email_FX<br>
NIF FX_owner_contribuinte_FX &ndash; NIB FX_owner_nib_FX &ndash; mediador inscrito sob o n.&ordm; FX_owner_certificado_FX</p>
</body></html>')
GO
IF NOT EXISTS (SELECT * FROM tbTemplates WHERE filename = 'Revalidacao.htm' AND predef = 2)
INSERT INTO tbTemplates (filename, predef, code) VALUES ('Revalidacao.htm', 2,
'<html><head><meta charset="windows-1252"></head><body style="font-family: Arial, sans-serif; font-size: 10pt">
<p>FX_owner_logo_FX</p>
<p><b>A ap&oacute;lice FX_apolice_no_FX foi revalidada.</b></p>
<table cellpadding="3">
<tr><td>Ap&oacute;lice:</td><td>FX_apolice_no_FX</td></tr>
<tr><td>Seguradora:</td><td>FX_apolice_seguradora_FX</td></tr>
<tr><td>Tomador:</td><td>FX_apolice_tomador_FX</td></tr>
<tr><td>Risco:</td><td>FX_apolice_risco_FX</td></tr>
<tr><td>Executivo:</td><td>FX_apolice_executivo_FX</td></tr>
<tr><td>Data:</td><td>FX_apolice_data_anulacao_FX</td></tr>
</table>
<p>Condi&ccedil;&otilde;es particulares: FX_apolice_http_FX</p>
<p>Enviado por &lt;&lt;print_user_nome&gt;&gt; (FX_print_user_email_FX, FX_print_user_telefone_FX) em FX_print_date_extended_FX.</p>
<hr><p style="font-size: 8pt"><b>FX_owner_nome_FX</b> &ndash; FX_owner_tipo_sociedade_FX &ndash; capital social FX_owner_capital_FX &euro;<br>
FX_owner_morada_FX, FX_owner_codigo_postal_FX FX_owner_localidade_FX, FX_owner_pais_FX<br>
Tel. FX_owner_telefone_FX &ndash; Fax FX_owner_fax_FX &ndash; FX_owner_email_FX<br>
NIF FX_owner_contribuinte_FX &ndash; NIB FX_owner_nib_FX &ndash; mediador inscrito sob o n.&ordm; FX_owner_certificado_FX</p>
</body></html>')
GO
