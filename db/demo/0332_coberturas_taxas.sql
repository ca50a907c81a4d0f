-- The rates and excesses of the motor term's saved coverages as fractions: the union that wrote them
-- took its column type from the first row's whole numbers and scaled them.
UPDATE tbClientes_Rarireze_Coberturas SET taxa = 0.012, franquia = 0.02
WHERE cobertura_id = 112 AND apolice_id IN (SELECT apolice_id FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT')
GO
UPDATE tbClientes_Rarireze_Coberturas SET franquia = 0.1
WHERE cobertura_id = 111 AND apolice_id IN (SELECT apolice_id FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT')
GO
UPDATE tbClientes_Rarireze_Coberturas SET franquia = 0.05
WHERE cobertura_id IN (SELECT cobertura_user_id FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'EXT1')
GO
