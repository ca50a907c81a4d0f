-- The amendment printout: the "Acta.doc" template with the company's letterhead, the brokerage's own
-- company data, and the insurers' addresses as letters reach them (with and without a default address,
-- with and without a postal-code row).
UPDATE tbEmpresas SET tipo_sociedade = 'Sociedade por quotas', capital = 50000, certificado = '407112345',
    nib = '003500970000123456789', fax = '222000301', pais = 'Portugal' WHERE contacto_id = 301
GO
INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada, cpostal, localidade_descrit, cpostal_id, morada_default)
SELECT 101, 'Sede', 'Rua de Sá da Bandeira, 481', NULL, NULL, cpostal_id, 1 FROM tbContactos_Moradas_Cpostais WHERE codigo = '4000-322'
INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada, cpostal, localidade_descrit, cpostal_id, morada_default)
VALUES (102, 'Sede', 'Avenida da República, 57', '1050-189', 'Lisboa', NULL, 1)
INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada, cpostal, localidade_descrit, cpostal_id, morada_default)
VALUES (103, 'Delegação', 'Rua do Ouro, 12', '1100-060', 'Lisboa', NULL, 0)
GO
INSERT INTO tbTemplates (filename, code, predef) VALUES ('Acta.doc',
'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}}
\paperw11906\paperh16838\margl1418\margr1418\margt1134\margb1134\f0\fs20
FX_owner_logo_FX\par
{\b FX_owner_nome_FX}\par
FX_owner_morada_FX, FX_owner_codigo_postal_FX FX_owner_localidade_FX\par
Tel. FX_owner_telefone_FX \endash  Fax FX_owner_fax_FX \endash  FX_owner_email_FX\par
NIF FX_owner_contribuinte_FX \endash  Capital social FX_owner_capital_FX EUR \endash  Mediador ISP n.\''ba FX_owner_certificado_FX\par
\par\pard\li5669
<<nome>>\par
<<morada>>\par
<<codigo>> <<localidade>>\par
NIF <<contribuinte_no>>\par
\pard\par\qr Porto, <<today>>\par\pard
\par
{\b Assunto: Acta n.\''ba <<acta_no>> \endash  Ap\''f3lice n.\''ba <<apolice_no>>}\par
Tomador: <<cliente>>\par
\par
Exmos. Senhores,\par
\par
Vimos por este meio solicitar a V. Exas. a seguinte altera\''e7\''e3o \''e0 ap\''f3lice acima referida, com efeito a <<data_efeito>>:\par
\par
{\b <<tipo>>}\par
<<descrit>>\par
\par
Com os melhores cumprimentos,\par
\par
<<user>>\par
{\fs16 FX_print_user_email_FX \endash  FX_print_user_telefone_FX}\par
}', 1)
GO
